#!/bin/sh
# Hostile texts through tarnsplit-cli.exe under wine: its output must be
# byte for byte the Linux tarnsplit-cli's for the same text.
#   check_hostile.sh RUNNER WINDOWS-CLI LINUX-CLI LINUX-GEN FOLDER
set -eu
runner=$1 windows=$2 linux=$3 gen=$4 out=$5
mkdir -p "$out"
head -c 1000000 /dev/zero > "$out/zeros.txt"
head -c 1000000 /dev/zero | tr '\000' ',' > "$out/commas.txt"                # a million commas
head -c 1000000 /dev/zero | tr '\000' '7' > "$out/digits.txt"                # a million-digit number
head -c 1000000 /dev/urandom | tr '\000-\177' '\200-\377' > "$out/high.txt"  # bytes 128..255 only
# Ctrl-Z (which ends a text file for some Windows readers) and CR LF line
# ends, which a text-mode stream would change.
for i in $(seq 2000); do printf '1.5\r\n-2,\0323,\r\n%d\032,\r' "$i"; done > "$out/ctrl-z-crlf.txt"
"$gen" 11 0 200 2000 > "$out/mixed.txt"                                      # hostile fragments, hard decimals

status=0
for text in zeros commas digits high ctrl-z-crlf mixed; do
    "$linux" --bits < "$out/$text.txt" > "$out/$text.linux"
    if "$runner" "$windows" --bits < "$out/$text.txt" > "$out/$text.windows" &&
        cmp -s "$out/$text.linux" "$out/$text.windows"; then
        echo "ok   $text ($(wc -l < "$out/$text.linux") values)"
    else
        echo "FAIL $text: the outputs differ; compare $out/$text.linux and $out/$text.windows"
        status=1
    fi
done
exit "$status"
