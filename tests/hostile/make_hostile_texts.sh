#!/bin/sh
# Writes the hostile texts that the valgrind, Octave and wine tests feed the
# module, each test taking those it needs:
#   make_hostile_texts.sh FOLDER TARNSPLIT-GEN [numbers]
# With "numbers", also a text of about 200 MB of generated numbers.
set -eu
out=$1 gen=$2
mkdir -p "$out"
head -c 1000000 /dev/zero > "$out/zeros.txt"
head -c 1000000 /dev/zero | tr '\000' ' ' > "$out/spaces.txt"
head -c 1000000 /dev/zero | tr '\000' '7' > "$out/digits.txt"                 # one million-digit number
head -c 10000000 /dev/zero | tr '\000' ',' > "$out/commas.txt"              # ten million commas
head -c 1000000 /dev/urandom | tr '\000-\177' '\200-\377' > "$out/high.txt"  # bytes 128..255 only
# Ctrl-Z (which ends a text file for some Windows readers) and CR LF line
# ends, which a text-mode stream would change.
for i in $(seq 2000); do printf '1.5\r\n-2,\0323,\r\n%d\032,\r' "$i"; done > "$out/ctrl-z-crlf.txt"
"$gen" 11 0 2000 20000 > "$out/mixed.txt"                                   # hostile fragments, hard decimals
if [ "${3:-}" = numbers ]; then
    "$gen" 12 24000000 0 0 > "$out/numbers.txt"
fi
