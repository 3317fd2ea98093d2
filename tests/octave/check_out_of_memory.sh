#!/bin/sh
# tarnsplit on a text whose row the process cannot have: a line of 10^8
# commas (100 MB) asks for a row of 800 MB, and the address space is
# limited to what Octave has then, plus 400 MB. The call fails with
# Octave's out-of-memory error, and the session goes on.
#   check_out_of_memory.sh "OCTAVE COMMAND" MODULE-FOLDER
set -u
octave=$1 folder=$2
# Octave's own address space once it has started and made the text, in kB.
size=$($octave --eval "addpath('$folder'); s = repmat (',', 1, 1e8); tarnsplit ('1'); printf ('%d', sscanf (fileread ('/proc/self/stat'), '%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %*u %u', 1) / 1024)")
[ -n "$size" ] || { echo "FAIL: Octave's size not found"; exit 1; }
limit=$((size + 400 * 1024))
output=$( (ulimit -v "$limit" && $octave --eval "
  addpath ('$folder');
  s = repmat (',', 1, 1e8);
  try
    r = tarnsplit (s);
    printf ('no error: a row of %d elements\n', numel (r));
  catch err
    printf ('error: %s\n', err.message);
  end_try_catch
  printf ('then: %s\n', mat2str (tarnsplit ('1,2')));") 2>&1)
echo "$output"
case "$output" in
  *"error: out of memory"*"then: [1 2]"*) echo "ok   out of memory reported, the session goes on"; exit 0 ;;
esac
echo "FAIL: not Octave's out-of-memory error, or the session did not go on (limit ${limit} kB)"
exit 1
