#!/bin/sh
# How two builds read the same files, with nothing given: prints the files
# whose reading changed, as each build reads them.
#   bench/detect/compare_reads.sh BASE_BUILD [NEW_BUILD] [DIR]
# BASE_BUILD and NEW_BUILD are build trees holding __tarnread__.oct
# (NEW_BUILD defaults to ./build; DIR to ../shared/realfiles).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
base=$(cd "$1" && pwd)
new=$(cd "${2:-build}" && pwd)
files=$(cd "${3:-../shared/realfiles}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in base new; do
    eval tree=\$$side
    octave-cli --no-window-system --quiet --eval \
        "addpath('$tree'); addpath('$here'); read_summary('$files')" >"$out/$side" 2>/dev/null || true
done
echo "files read: $(wc -l <"$out/new")"
if diff "$out/base" "$out/new" >"$out/diff"; then
    echo "every file reads as before"
else
    cat "$out/diff"
fi
