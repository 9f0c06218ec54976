#!/usr/bin/env bash
# Start-up time and peak memory of cvvd2021.exe against a minimal window program, under Wine in a private prefix.
#   CV_BUILD_DIR=<build folder> bench/startup/run-bench.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
wine_env_bench "$root"
bin=$BENCH_BUILD/win/bench/bin
for f in "$bin/startup_bench.exe" "$bin/minimal_window.exe" "$BENCH_BUILD/win/ship/cvvd2021.exe"; do
    [ -f "$f" ] || { echo "run-bench: $f not found; build the Windows tree first" >&2; exit 2; }
done
# The program marks its own steps into this file (platform/runtime/Marks.h); a summary follows the ratios.
marks=$WINE_ENV_OWN_PREFIX/startup-marks.txt
CV_MARKS=$(wine_path "$marks") wine "$bin/startup_bench.exe" "$(wine_path "$BENCH_BUILD/win/ship/cvvd2021.exe")" \
    "$(wine_path "$bin/minimal_window.exe")" "${1:-10}"
if [ -s "$marks" ]; then "$root/bench/marks-summary.sh" "$marks"; fi
