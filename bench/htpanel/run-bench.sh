#!/usr/bin/env bash
# Runs the start page repaint benchmark under Wine in a private prefix and prints the ratio of the panel's time
# to plain GDI's.
#   CV_BUILD_DIR=<build folder> bench/htpanel/run-bench.sh [rounds]
# Needs the Windows build (scripts/test.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
wine_env_bench "$root"
exe=$BENCH_BUILD/win/bench/bin/htpanel_bench.exe
[ -f "$exe" ] || { echo "run-bench: $exe not found; build the Windows tree first" >&2; exit 2; }
wine "$exe" "$(wine_path "$root/resources/skins/SKINS/Windows 11 Light/icons/")" "${1:-300}"
