#!/bin/sh
# Runs one 64-bit Windows program of the build under wine64, passing
# standard input, output, error and the exit code through unchanged:
#   scripts/run-win64.sh PROGRAM.exe [ARGS...]
#   scripts/run-win64.sh --prepare PROGRAM.exe   checks, makes the prefix, starts the wineserver
#   scripts/run-win64.sh --stop PROGRAM.exe      stops the prefix's wineserver
# As run-win32.sh (which says why each step is there), without its 32-bit
# part: the prefix is the build's own (wine-prefix in the folder above the
# program's, or TARNSPLIT_WINEPREFIX), never an inherited WINEPREFIX; every
# run has a time limit (WIN64_TIMEOUT seconds, 300 by default); a missing
# set-up fails with exit code 125, naming what is missing.
set -eu

mode=run
case "${1:-}" in --stop) mode=stop; shift ;; --prepare) mode=prepare; shift ;; esac
[ $# -ge 1 ] || { echo "usage: run-win64.sh [--prepare | --stop] PROGRAM.exe [ARGS...]" >&2; exit 2; }
program=$1
shift
[ -f "$program" ] || { echo "run-win64.sh: no program $program (make win64 builds it)" >&2; exit 125; }
build=$(cd "$(dirname "$program")/.." && pwd)

export WINEPREFIX="${TARNSPLIT_WINEPREFIX:-$build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ "$mode" = stop ]; then
    [ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; } || true
    exit 0
fi

missing() { echo "run-win64.sh: $* (make test installs and sets it up)" >&2; exit 125; }
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || true)
[ -n "$wine64" ] && [ -x "$wine64" ] || missing "wine64 is not installed (Debian: wine64)"
command -v wineserver > /dev/null || missing "wineserver is not installed"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    timeout 300 "$wine64" wineboot --init > /dev/null 2>&1 || missing "wine64 could not create the prefix $WINEPREFIX"
    timeout 60 "$wine64" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
        /v Debugger /f > /dev/null 2>&1 || true
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
fi
if wineserver -p"${WINESERVER_SECONDS:-60}" 2> /dev/null; then
    timeout 120 "$wine64" wineboot < /dev/null > /dev/null 2>&1 || true
fi
[ "$mode" = run ] || exit 0

if ! { true <&0; } 2> /dev/null; then
    exec < /dev/null
fi
foreground=""
[ -t 0 ] && foreground=--foreground
exec timeout $foreground "${WIN64_TIMEOUT:-300}" "$wine64" "$program" "$@"
