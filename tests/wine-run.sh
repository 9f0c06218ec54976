#!/usr/bin/env bash
# Runs one Windows test program under the Wine prefix prepared by scripts/test.sh. Refuses to run without one,
# so a test never touches a prefix it did not make. With CV_WINE_LOCALE (such as ja_JP.UTF-8) the program runs
# under that locale, made by scripts/test.sh into CV_LOCALE_DIR: Wine takes the system code page from it.
set -u
if [ -z "${WINEPREFIX:-}" ] || [ ! -f "${WINEPREFIX}/.cv-test-prefix" ]; then
    echo "wine-run: no test prefix; run the tests through scripts/test.sh" >&2
    exit 2
fi
if [ -n "${CV_WINE_LOCALE:-}" ]; then
    if [ -z "${CV_LOCALE_DIR:-}" ] || [ ! -d "${CV_LOCALE_DIR}/${CV_WINE_LOCALE}" ]; then
        echo "wine-run: the locale ${CV_WINE_LOCALE} was not made; run the tests through scripts/test.sh" >&2
        exit 2
    fi
    export LOCPATH="$CV_LOCALE_DIR" LC_ALL="$CV_WINE_LOCALE" LANG="$CV_WINE_LOCALE"
fi
# A program that crashes is ended by Wine's debugger after it printed its report (the prefix shows no crash dialog),
# and may leave a zero exit code: the report decides.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if grep -q '^wine: Unhandled\|^Unhandled exception:' "$log"; then
    echo "wine-run: the program crashed" >&2
    [ "$rc" -ne 0 ] || rc=1
fi
exit "$rc"
