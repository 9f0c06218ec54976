#!/usr/bin/env bash
# Runs the log writer benchmark under a private Wine prefix and prints its ratios.
#   CV_BUILD_DIR=build-<name> bench/engine/run-log-bench.sh [calls with logging off] [lines with logging on]
# Builds the benchmark first in the given build folder (default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=${CV_BUILD_DIR:-build}
cmake --build "$build/win" --target engine_log_bench >/dev/null
exe="$build/win/bench/bin/engine_log_bench.exe"
# The engine library beside the benchmark, as the program folder has it.
cp -f "$build/win/ship/cvburner16.dll" "$(dirname "$exe")/"

. scripts/wine-env.sh
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
wine "$exe" "$@"
