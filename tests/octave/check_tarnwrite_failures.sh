#!/bin/sh
# tarnwrite leaves the old file as it was, and no temporary file, when the
# disk fills (a file size limit: writes beyond it fail with EFBIG once
# SIGXFSZ is ignored) and when Ctrl-C stops it, replacing or appending.
#   check_tarnwrite_failures.sh "OCTAVE-CLI OPTIONS" MODULE-FOLDER WORK
set -eu
octave=$1 folder=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
status=0

# A limit of 2,000 blocks (1 MB or more) against about 20 MB of text.
# shellcheck disable=SC2086
if ! (trap '' XFSZ; ulimit -f 2000; $octave --eval "
    addpath ('$folder');
    f = '$work/full.csv';
    M = rand (1e6, 2);
    for append = [false true]
      fid = fopen (f, 'w'); fputs (fid, 'old,1'); fclose (fid);
      try
        tarnwrite (f, M, 'Append', append);
        error ('the write did not fail');
      catch err
        assert (strcmp (err.identifier, 'tarnwrite:write'), err.message);
        assert (! isempty (strfind (err.message, 'File too large')), err.message);
      end_try_catch
      assert (fileread (f), 'old,1');
      assert (numel (dir ('$work')) == 3, 'a temporary file was left behind');
    endfor
    disp ('ok   a full disk: an error, the old file kept, replacing and appending')"); then
    echo "FAIL a full disk"; status=1
fi

# Ctrl-C at some moment of a loop of writes (nearly all of its time is in
# tarnwrite): the file is the old text or a whole new one, never a part,
# and no temporary file is left.
printf 'old\n' > "$work/stopped.csv"
# shellcheck disable=SC2086
TARNSPLIT_THREADS=2 $octave --eval "
    addpath ('$folder');
    M = rand (4e6, 2);
    tarnwrite ('$work/whole.csv', M);
    disp ('started'); fflush (stdout);
    while true
      tarnwrite ('$work/stopped.csv', M);
      tarnwrite ('$work/stopped.csv', M, 'Append', true);
      tarnwrite ('$work/stopped.csv', [], 'Append', false);
    endwhile" > "$work/out" 2>&1 &
pid=$!
waited=0
until grep -q started "$work/out" 2>/dev/null || [ "$waited" -gt 600 ]; do sleep 0.1; waited=$((waited + 1)); done
sleep 1.3
kill -INT "$pid"
wait "$pid" || true
left=$(ls -A "$work" | grep -v -x -e full.csv -e stopped.csv -e whole.csv -e out || true)
size=$(wc -c < "$work/stopped.csv")
whole=$(wc -c < "$work/whole.csv")
if [ -n "$left" ]; then
    echo "FAIL temporary files left after Ctrl-C: $left"; status=1
elif ! { [ "$size" -eq 0 ] || [ "$(cat "$work/stopped.csv")" = old ] || cmp -s "$work/stopped.csv" "$work/whole.csv" ||
         { [ "$size" -eq $((2 * whole)) ] && head -c "$whole" "$work/stopped.csv" | cmp -s - "$work/whole.csv"; }; }; then
    echo "FAIL after Ctrl-C the file is neither the old text nor a whole new one ($size bytes; whole $whole)"; status=1
else
    echo "ok   Ctrl-C: the file whole ($size bytes), nothing left behind"
fi
rm -rf "$work"
exit "$status"
