#!/bin/sh
# Runs one Windows program of the build under wine, passing standard input,
# output, error and the exit code through unchanged:
#   scripts/run-win32.sh PROGRAM.exe [ARGS...]
# The wine prefix is always the build's own, never an inherited WINEPREFIX
# (the user's own prefix, which the clean-up would stop): wine-prefix in the
# folder above the program's, made on first use, or TARNSPLIT_WINEPREFIX. A
# prefix has a wineserver of its own, so two builds (two clones) running
# their tests at once share neither. Where 32-bit programs
# run under qemu-i386, the project's mends for qemu are preloaded (their
# library in preload/ beside the prefix) and TARNSPLIT_UNDER_QEMU=1 tells
# the programs so. Every run has a time limit (WIN32_TIMEOUT seconds, 300 by
# default), and the wineserver stays up WINESERVER_SECONDS (60) after the
# last program, so that the next start is quick.
#   scripts/run-win32.sh --prepare PROGRAM.exe   checks, makes the prefix, starts the wineserver
#   scripts/run-win32.sh --stop PROGRAM.exe      stops the prefix's wineserver
# It checks the set-up and fails naming what is missing, with exit code 125;
# it installs nothing.
set -eu

mode=run
case "${1:-}" in --stop) mode=stop; shift ;; --prepare) mode=prepare; shift ;; esac
[ $# -ge 1 ] || { echo "usage: run-win32.sh [--prepare | --stop] PROGRAM.exe [ARGS...]" >&2; exit 2; }
program=$1
shift
[ -f "$program" ] || { echo "run-win32.sh: no program $program (make win32 builds it)" >&2; exit 125; }
build=$(cd "$(dirname "$program")/.." && pwd)

export WINEPREFIX="${TARNSPLIT_WINEPREFIX:-$build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer at prefix creation
unset DISPLAY WAYLAND_DISPLAY

if [ "$mode" = stop ]; then
    # Ends the server and its Windows processes, and waits until they are
    # gone.
    [ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; } || true
    exit 0
fi

# Exit 125, which none of the project's programs use, so that a missing
# set-up is never mistaken for a program's own answer.
missing() { echo "run-win32.sh: $* (make test installs and sets it up)" >&2; exit 125; }
command -v wine > /dev/null || missing "wine is not installed (Debian: wine, wine64, wine32:i386)"
command -v wineserver > /dev/null || missing "wineserver is not installed"
# wine32:i386's own file: its 32-bit loader.
[ -x /usr/lib/wine/wine ] || missing "the 32-bit wine (wine32:i386) is not installed"

# Where the kernel cannot start 32-bit programs, qemu-i386 does, through
# binfmt_misc; then the mends for qemu go into every process.
if [ "$(cat /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null | head -n 1)" = enabled ]; then
    mends="$build/preload/\$LIB/libtarnsplit-qemu-mends.so"
    for lib in i386-linux-gnu x86_64-linux-gnu; do
        [ -f "$build/preload/lib/$lib/libtarnsplit-qemu-mends.so" ] ||
            missing "the qemu mends for $lib are not built in $build/preload"
    done
    export LD_PRELOAD="$mends${LD_PRELOAD:+ $LD_PRELOAD}"
    export TARNSPLIT_UNDER_QEMU=1
    # Two live Windows threads crash wine under qemu-i386: the module parses
    # on one thread here, whatever the caller asked for.
    export TARNSPLIT_THREADS=1
elif [ -x "$build/preload/can-run-32-bit" ] && ! "$build/preload/can-run-32-bit" 2>/dev/null; then
    missing "this kernel cannot start 32-bit programs and qemu-i386 is not registered in binfmt_misc"
fi

# A new prefix, with no debugger started for a crashing program: it would
# wait for ever.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    timeout 300 wine wineboot --init > /dev/null 2>&1 || missing "wine could not create the prefix $WINEPREFIX"
    for view in 32 64; do
        timeout 60 wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
            /v Debugger /f "/reg:$view" > /dev/null 2>&1 || true
    done
    # The server saves the registry when it ends; the next one reads it.
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
fi
# The first program of a new wineserver starts wine's services, which
# inherit its standard streams and keep them open as long as the server
# lives: a caller reading the program's output would wait for the server to
# end. So a new server gets them first, on /dev/null. Only a new one: each
# wineboot leaves exited processes for init to reap, and with the server
# up they run already. wineserver -p fails when this prefix has one.
if wineserver -p"${WINESERVER_SECONDS:-60}" 2> /dev/null; then
    timeout 120 wine wineboot < /dev/null > /dev/null 2>&1 || true
fi
[ "$mode" = run ] || exit 0

# With standard input closed (as under some CI runners) wine takes a minute
# longer over the same program: give it an empty one instead.
if ! { true <&0; } 2> /dev/null; then
    exec < /dev/null
fi
# timeout runs the program in a process group of its own, which a terminal
# stops as soon as it reads: on a terminal it stays in the foreground.
foreground=""
[ -t 0 ] && foreground=--foreground
exec timeout $foreground "${WIN32_TIMEOUT:-300}" wine "$program" "$@"
