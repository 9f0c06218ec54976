#!/usr/bin/env bash
# Screenshots of the virtual-drive windows, to look at after changing them: the add-drive page (started with an
# image, behind its success message), the remove-drive page listing two drives, and the driver installer window.
#   scripts/page-screenshots.sh [folder]   (default build/screenshots)
# Runs in a private Wine prefix on a private virtual display; the installer runs beside a driver tool that takes
# its time (the test tool fake_drvinst), so the window can be seen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-$root/build/screenshots}
mkdir -p "$out"

bash scripts/setup-debian.sh
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build build/win --target ship fake_drvinst >/dev/null

. scripts/wine-env.sh
WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-shots-prefix.XXXXXX)
trap wine_env_cleanup EXIT
wine_env_display
wine_env_prefix "$WINE_ENV_OWN_PREFIX"
exe="$root/build/win/ship/cvvd2021.exe"
drive_c="$WINEPREFIX/drive_c"

# Two small images with ISO 9660 volume names.
python3 - "$drive_c" <<'PY'
import sys
for name, volume in (("film one.iso", b"FILM_ONE"), ("holiday.iso", b"HOLIDAY_2024")):
    d = bytearray(2048 * 18)
    for sector, kind in ((16, 1), (17, 255)):
        o = sector * 2048
        d[o] = kind
        d[o + 1:o + 6] = b"CD001"
        d[o + 6] = 1
    d[16 * 2048 + 40:16 * 2048 + 72] = volume.ljust(32)
    open(f"{sys.argv[1]}/{name}", "wb").write(bytes(d))
PY
wine reg add 'HKLM\Software\Zidedu Rededivu Software\RedeZidi' /v DriverInstalled /t REG_DWORD /d 1 /f >/dev/null 2>&1

# shot NAME ARGS...: starts the program, waits for its window, saves the screen and ends the program.
shot() {
    local name=$1
    shift
    wine "$@" >/dev/null 2>&1 &
    local program=$!
    for _ in $(seq 1 100); do
        if xwininfo -root -children 2>/dev/null | grep -q 'Corvanta\|Mirelda'; then break; fi
        sleep 0.2
    done
    sleep 2
    import -window root "$out/$name.png"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    echo "screenshot: $out/$name.png"
}

shot add-drive-page "$exe" /add 'C:\film one.iso'
shot add-drive-page-2 "$exe" /add 'C:\holiday.iso'
rm -f "$out/add-drive-page-2.png"
shot remove-drive-page "$exe" /remove

folder="$drive_c/Corvanta Test"
mkdir -p "$folder"
cp "$root/build/win/ship/cvvd2021.exe" "$root/build/win/ship/cvburner16.dll" "$root/build/win/ship/vezurudedazu.inf" \
    "$folder/"
cp "$root/build/win/tests/bin/fake_drvinst.exe" "$folder/drvinst.exe"
CV_FAKE_TOOL_DELAY_MS=6000 shot installer "$folder/cvvd2021.exe" -installvd
