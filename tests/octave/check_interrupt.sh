#!/bin/sh
# Ctrl-C ends a long tarnread at once, as it ends Octave's own work: a
# 40 GB file (sparse, so it costs no disk) that would take many seconds to
# read, interrupted after two; and a tarnwrite into a pipe whose reader
# never reads, which would wait for ever. octave-cli, which leaves on an
# interrupt, must be gone within a few seconds more, with its threads.
#   check_interrupt.sh "OCTAVE-CLI OPTIONS" MODULE-FOLDER TABLE-TOOL WORK
set -eu
octave=$1 folder=$2 tool=$3 work=$4
rm -rf "$work" && mkdir -p "$work"

# interrupted WHAT CODE: runs CODE, sends SIGINT after 2 s; CODE must not
# have printed "done", and octave-cli must have left within 8 s.
interrupted() {
    what=$1 code=$2
    start=$(date +%s)
    # shellcheck disable=SC2086
    TARNSPLIT_THREADS=2 $octave --eval "addpath('$folder'); $code; disp ('done')" > "$work/out" 2>&1 &
    pid=$!
    sleep 2
    kill -INT "$pid"
    status=0
    wait "$pid" || status=$?
    elapsed=$(( $(date +%s) - start ))
    if grep -q "done" "$work/out" || [ "$status" -eq 0 ]; then
        echo "FAIL the $what was not interrupted (exit $status):"; cat "$work/out"; exit 1
    fi
    if [ "$elapsed" -gt 8 ]; then
        echo "FAIL the interrupted $what ended only after ${elapsed} s"; exit 1
    fi
    echo "ok   $what interrupted after 2 s, octave-cli gone after ${elapsed} s (exit $status)"
}

"$tool" sparse "$work/huge.csv" 40000000000
interrupted read "M = tarnread ('$work/huge.csv')"
rm -f "$work/huge.csv"

# Opened for reading and writing, the pipe has a reader that never reads.
mkfifo "$work/pipe"
exec 3<>"$work/pipe"
interrupted "write into a pipe nobody reads" "tarnwrite ('$work/pipe', rand (1000, 1000))"
exec 3>&-
rm -f "$work/pipe"
