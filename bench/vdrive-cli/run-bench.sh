#!/usr/bin/env bash
# Runs the command-line add benchmark under Wine in a private prefix and on a private display, and prints the
# ratio of "cvvd2021.exe /add <image>" to its success message shown against the program to its main window shown.
#   CV_BUILD_DIR=<build folder> bench/vdrive-cli/run-bench.sh [rounds] [program folder of another build to compare]
# Needs the Windows build (scripts/test.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${CV_BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
exe=$build/win/bench/bin/vdrive_cli_bench.exe
if [ ! -f "$exe" ]; then
    echo "run-bench: $exe not found; build the Windows tree first" >&2
    exit 2
fi
# The engine beside the benchmark, which undoes each add through it.
cp -f "$build/win/ship/cvburner16.dll" "$(dirname "$exe")/"
. "$root/scripts/wine-env.sh"
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_display
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
# The program marks its own steps into this file (platform/runtime/Marks.h); a summary follows the ratio.
marks=$WINE_ENV_OWN_PREFIX/add-marks.txt
CV_MARKS=$(wine_path "$marks") wine "$exe" "Z:$build/win/ship" "${1:-15}" ${2:+"$(wine_path "$2")"}
if [ -s "$marks" ]; then "$root/bench/marks-summary.sh" "$marks"; fi
