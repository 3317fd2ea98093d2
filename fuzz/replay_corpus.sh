#!/bin/sh
# Runs every input of a corpus folder once through a fuzzer, one by one;
# fails on any finding, showing the end of the fuzzer's report.
#   replay_corpus.sh FUZZER FOLDER
set -eu
fuzzer=$1 folder=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if "$fuzzer" "$folder"/* > "$log" 2>&1; then
    echo "ok   $(ls "$folder" | wc -l) inputs of $folder"
else
    tail -n 40 "$log"
    exit 1
fi
