#!/usr/bin/env bash
# Runs the grab benchmark under a private Wine prefix and prints times and ratios.
#   CV_BUILD_DIR=build-<name> bench/grab/run-grab-bench.sh [megabytes] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=${CV_BUILD_DIR:-build}
cmake --build "$build/win" --target grab_bench >/dev/null
exe="$build/win/bench/bin/grab_bench.exe"
# The engine library beside the benchmark, as the program folder has it.
cp -f "$build/win/ship/cvburner16.dll" "$(dirname "$exe")/"

. scripts/wine-env.sh
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
wine "$exe" "$@"
