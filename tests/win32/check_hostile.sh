#!/bin/sh
# Hostile texts through tarnsplit-cli.exe under wine: its output must be
# byte for byte the Linux tarnsplit-cli's for the same text.
#   check_hostile.sh RUNNER WINDOWS-CLI LINUX-CLI LINUX-GEN FOLDER
set -eu
runner=$1 windows=$2 linux=$3 gen=$4 out=$5
sh "$(dirname "$0")/../hostile/make_hostile_texts.sh" "$out" "$gen"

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
