#!/usr/bin/env bash
# Runs the log writer benchmark under a private Wine prefix and prints its ratios.
#   CV_BUILD_DIR=<build folder> bench/engine/run-log-bench.sh [calls with logging off] [lines with logging on]
# Builds the benchmark first in the given build folder (default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
wine_env_bench "$root"
cmake --build "$BENCH_BUILD/win" --target engine_log_bench >/dev/null
exe="$BENCH_BUILD/win/bench/bin/engine_log_bench.exe"
# The engine library beside the benchmark, as the program folder has it.
cp -f "$BENCH_BUILD/win/ship/cvburner16.dll" "$(dirname "$exe")/"
wine "$exe" "$@"
