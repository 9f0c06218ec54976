#!/usr/bin/env bash
# Builds everything and runs every test: the portable logic natively (sanitizers, bounded fuzzing) and the
# Windows program with its tests under Wine, in a fresh Wine prefix and on a private virtual display.
#   scripts/test.sh [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup-debian.sh

jobs=${CV_JOBS:-$(nproc)}
# A separate build folder lets several work trees or people test side by side.
build=${CV_BUILD_DIR:-build}
cmake -S . -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCV_FUZZ=ON >/dev/null
cmake --build "$build/native" -j "$jobs"
cmake -S . -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build "$build/win" -j "$jobs"

echo "== native tests"
ctest --test-dir "$build/native" --output-on-failure -j "$jobs" "$@"

. scripts/wine-env.sh
# The locales some Windows tests run under (Wine takes the code page from the Unix locale): made into the build
# folder, so the machine's own locale set-up stays as it is.
export CV_LOCALE_DIR="$root/$build/locales"
case $build in /*) CV_LOCALE_DIR="$build/locales" ;; esac
wine_env_locales "$CV_LOCALE_DIR" ja_JP pl_PL
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-test-prefix.XXXXXX)
trap wine_env_cleanup EXIT
echo "== preparing Wine prefix $WINE_ENV_OWN_PREFIX"
# The display comes first: Wine's desktop process starts with the prefix and must find it.
wine_env_display
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
touch "$WINEPREFIX/.cv-test-prefix"

echo "== Windows tests under Wine"
ctest --test-dir "$build/win" --output-on-failure -j "$jobs" "$@"
