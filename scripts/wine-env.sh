# Sourced by the run and test scripts: a private Wine prefix and, where needed, a virtual display.
# Everything made here is removed by wine_env_cleanup; nothing outside the given folder is touched.

wine_env_prefix() {  # $1: folder for the new prefix (must not exist or be empty)
    export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko download prompts: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || { echo "wine-env: wineboot failed" >&2; return 1; }
    # Xvfb has no window manager: let Wine draw the window frames itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    # A program that crashes ends at once, the debugger printing where to its console, instead of waiting in the
    # debugger's crash dialog on the virtual display until the test's time runs out.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
        { echo "wine-env: cannot turn the crash dialog off" >&2; return 1; }
    # Wine links the user's Documents, Desktop and the like to the home folder; here they are folders of the
    # prefix, so whatever the program saves there stays inside it.
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
    # One wineserver for the whole run: start-ups after the first are quick.
    wineserver -p >/dev/null 2>&1 || true
}

wine_env_display() {  # starts Xvfb on a free display number and exports DISPLAY
    local n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            WINE_ENV_XVFB_PID=$!
            local i
            for i in $(seq 1 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && break
                sleep 0.1
            done
            if kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null; then
                export DISPLAY=":$n"
                return 0
            fi
        fi
    done
    echo "wine-env: no free display for Xvfb" >&2
    return 1
}

wine_env_locales() {  # $1: folder; then the locales to make there, each as UTF-8 (ja_JP makes ja_JP.UTF-8)
    local dir=$1 name
    shift
    mkdir -p "$dir"
    for name in "$@"; do
        if [ ! -d "$dir/$name.UTF-8" ]; then
            localedef -i "$name" -f UTF-8 "$dir/$name.UTF-8" >/dev/null 2>&1 ||
                { echo "wine-env: cannot make the locale $name.UTF-8" >&2; return 1; }
        fi
    done
}

wine_env_cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true; wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true; fi
    if [ -n "${WINE_ENV_OWN_PREFIX:-}" ] && [ -d "$WINE_ENV_OWN_PREFIX" ]; then rm -rf "$WINE_ENV_OWN_PREFIX"; fi
}

# For benchmark scripts: the build folder as an absolute path in BENCH_BUILD, and a private prefix on a private
# display, both removed at exit.
wine_env_bench() {  # $1: the repository's root
    BENCH_BUILD=${CV_BUILD_DIR:-build}
    case $BENCH_BUILD in /*) ;; *) BENCH_BUILD=$1/$BENCH_BUILD ;; esac
    WINE_ENV_OWN_PREFIX=$(mktemp -d /tmp/cvvd-bench-prefix.XXXXXX)
    trap wine_env_cleanup EXIT
    wine_env_display
    wine_env_prefix "$WINE_ENV_OWN_PREFIX"
}

# A Unix path as Wine's Windows path for it.
wine_path() { printf 'Z:%s' "$1" | tr / '\\'; }
