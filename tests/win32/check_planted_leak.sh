#!/bin/sh
# The load test must catch each kind of leak with the check made for it: a
# leak of the process heap by the exact heap count, a leak of committed
# pages by the growth of committed memory over both halves of the rounds.
# A single step of committed memory is no leak and must pass.
# (Lines may end in CR LF under wine, so no pattern anchors the end.)
#   check_planted_leak.sh RUN_WIN32 LOAD_TEST.exe heap|committed|step
set -u
run_win32=$1 program=$2 kind=$3
case "$kind" in
heap) expect='^busy heap bytes .*CHANGED' ;;
committed) expect='^committed memory (bytes) .*GROWS' ;;
step) expect='^committed memory (bytes) .* ok' ;;
*) echo "unknown kind $kind" >&2; exit 2 ;;
esac
output=$("$run_win32" "$program" --rounds 300 --plant "$kind")
status=$?
printf '%s\n' "$output"
want=1
[ "$kind" = step ] && want=0
[ "$status" = "$want" ] || { echo "FAIL the planted $kind gave exit status $status, not $want"; exit 1; }
printf '%s\n' "$output" | grep -q "$expect" || { echo "FAIL the planted $kind was not reported as such"; exit 1; }
echo "ok: the planted $kind was told apart"
