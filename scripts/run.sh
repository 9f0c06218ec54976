#!/usr/bin/env bash
# Builds the program and runs cvvd2021.exe under Wine on the stand-in engine, passing on its arguments:
#   scripts/run.sh [--screenshot FILE] [--exit-after-screenshot] [program arguments...]
# With a display ($DISPLAY) it uses it. Without one it starts a virtual display, saves a screenshot of the
# running program (default build/screenshot.png) and keeps the program running until it ends or is interrupted;
# --exit-after-screenshot ends it after the screenshot. The Wine prefix is the build's own (build/wineprefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

shot="$root/build/screenshot.png"
exit_after=0
while [ $# -gt 0 ]; do
    case "$1" in
        --screenshot) shot=$2; shift 2 ;;
        --exit-after-screenshot) exit_after=1; shift ;;
        *) break ;;
    esac
done

bash scripts/setup-debian.sh
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build build/win --target ship

. scripts/wine-env.sh
prefix="$root/build/wineprefix"
have_display=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then have_display=1; fi
if [ "$have_display" = 0 ]; then
    trap wine_env_cleanup EXIT
    wine_env_display
fi
if [ ! -f "$prefix/.cv-run-prefix" ]; then
    rm -rf "$prefix"
    wine_env_prefix "$prefix"
    touch "$prefix/.cv-run-prefix"
else
    export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
fi

# Without a drive description of the user's own, the stand-in engine gets one DVD drive holding a small test
# image, so every page has something to show.
if [ -z "${CVBURNER16_DEVICES:-}" ]; then
    image="$root/tests/vdrive/fixtures/small.iso"
    cat > "$root/build/sample-drives.txt" <<DESC
[CdRom0]
vendor = CORVANTA
product = DVD-RW SIM
revision = 1.00
letter = R
read = cdr cde dvdrom dvdr dvdram
write = cdr cde dvdr dvdram test
disc = dvdrom $(wine_path "$image")
DESC
    export CVBURNER16_DEVICES
    CVBURNER16_DEVICES=$(wine_path "$root/build/sample-drives.txt")
fi

exe="$root/build/win/ship/cvvd2021.exe"
if [ "$have_display" = 1 ]; then
    exec wine "$exe" "$@"
fi

wine "$exe" "$@" &
program=$!
# Wait for the program's first window, then give it a moment to paint.
for _ in $(seq 1 100); do
    if xwininfo -root -children 2>/dev/null | grep -q 'Corvanta\|Mirelda'; then break; fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
sleep 1.5
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
echo "run: screenshot saved to $shot"
if [ "$exit_after" = 1 ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    exit 0
fi
wait "$program"
