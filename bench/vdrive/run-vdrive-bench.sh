#!/usr/bin/env bash
# Runs the virtual-drive benchmark under a private Wine prefix and prints per-call times and ratios.
#   CV_BUILD_DIR=<build folder> bench/vdrive/run-vdrive-bench.sh [rounds]
# Builds the benchmark first in the given build folder (default build); the image is the tests' small ISO.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
wine_env_bench "$root"
cmake --build "$BENCH_BUILD/win" --target vdrive_bench >/dev/null
exe="$BENCH_BUILD/win/bench/bin/vdrive_bench.exe"
# The engine library beside the benchmark, as the program folder has it.
cp -f "$BENCH_BUILD/win/ship/cvburner16.dll" "$(dirname "$exe")/"
wine "$exe" "$(wine_path "$root/tests/vdrive/fixtures/small.iso")" "$@"
