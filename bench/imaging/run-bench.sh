#!/usr/bin/env bash
# Runs the PNG decoding benchmark under Wine in a private prefix over the skins' pictures and prints the ratio of
# our decoder's time to the system decoder's.
#   CV_BUILD_DIR=<build folder> bench/imaging/run-bench.sh [rounds]
# Needs the Windows build (scripts/test.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
wine_env_bench "$root"
exe=$BENCH_BUILD/win/bench/bin/png_bench.exe
[ -f "$exe" ] || { echo "run-bench: $exe not found; build the Windows tree first" >&2; exit 2; }
wine "$exe" "$(wine_path "$root/resources/skins/SKINS")" "${1:-40}"
