#!/bin/sh
# Ctrl-C ends a long tarnread at once, as it ends Octave's own work: a
# 40 GB file (sparse, so it costs no disk) that would take many seconds to
# read, interrupted after two; octave-cli, which leaves on an interrupt,
# must be gone within a few seconds more, with its threads.
#   check_interrupt.sh "OCTAVE-CLI OPTIONS" MODULE-FOLDER TABLE-TOOL WORK
set -eu
octave=$1 folder=$2 tool=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
"$tool" sparse "$work/huge.csv" 40000000000
start=$(date +%s)
# shellcheck disable=SC2086
TARNSPLIT_THREADS=2 $octave --eval "addpath('$folder'); M = tarnread ('$work/huge.csv'); disp ('read whole')" \
    > "$work/out" 2>&1 &
pid=$!
sleep 2
kill -INT "$pid"
status=0
wait "$pid" || status=$?
elapsed=$(( $(date +%s) - start ))
rm -f "$work/huge.csv"
if grep -q "read whole" "$work/out" || [ "$status" -eq 0 ]; then
    echo "FAIL the read was not interrupted (exit $status):"; cat "$work/out"; exit 1
fi
if [ "$elapsed" -gt 8 ]; then
    echo "FAIL the interrupted read ended only after ${elapsed} s"; exit 1
fi
echo "ok   interrupted after 2 s, octave-cli gone after ${elapsed} s (exit $status)"
