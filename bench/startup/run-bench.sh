#!/usr/bin/env bash
# Start-up time and peak memory of cvvd2021.exe against a minimal window program, under Wine in a private prefix.
#   CV_BUILD_DIR=<build folder> bench/startup/run-bench.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${CV_BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
bin=$build/win/bench/bin
for f in "$bin/startup_bench.exe" "$bin/minimal_window.exe" "$build/win/ship/cvvd2021.exe"; do
    [ -f "$f" ] || { echo "run-bench: $f not found; build the Windows tree first" >&2; exit 2; }
done
. "$root/scripts/wine-env.sh"
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_display
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
wine "$bin/startup_bench.exe" "Z:$(echo $build/win/ship/cvvd2021.exe | tr / \\\\)" "Z:$(echo $bin/minimal_window.exe | tr / \\\\)" "${1:-10}"
