#!/usr/bin/env bash
# Runs the start page repaint benchmark under Wine in a private prefix and prints the ratio of the panel's time
# to plain GDI's.
#   CV_BUILD_DIR=<build folder> bench/htpanel/run-bench.sh [rounds]
# Needs the Windows build (scripts/test.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${CV_BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
exe=$build/win/bench/bin/htpanel_bench.exe
if [ ! -f "$exe" ]; then
    echo "run-bench: $exe not found; build the Windows tree first" >&2
    exit 2
fi
. "$root/scripts/wine-env.sh"
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_display
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
wine "$exe" "Z:$root/resources/skins/SKINS/Windows 11 Light/icons/" "${1:-300}"
