#!/usr/bin/env bash
# Runs one Windows test program under the Wine prefix prepared by scripts/test.sh. Refuses to run without one,
# so a test never touches a prefix it did not make.
set -u
if [ -z "${WINEPREFIX:-}" ] || [ ! -f "${WINEPREFIX}/.cv-test-prefix" ]; then
    echo "wine-run: no test prefix; run the tests through scripts/test.sh" >&2
    exit 2
fi
exec wine "$@"
