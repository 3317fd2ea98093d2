#!/usr/bin/env bash
# The writer's and the reader's cost, two trees side by side: callgrind's
# instruction count of costedWork() alone (cost_main.cpp: the write into an
# output that keeps nothing, or the scan and read of a file in memory, on
# one thread) for each case below. Noise does not move these counts.
#
#   bench/cost/io_cost.sh BASE_TREE [NEW_TREE]
#
# BASE_TREE: a checkout to compare with (git worktree add /tmp/base COMMIT);
# NEW_TREE: this tree by default. Each tree's rules are built in its build/
# (configured here where it is not yet) and tarnsplit-cost (cost_main.cpp,
# this tree's) compiled against them, so both are measured by one program.
# The tables come from NEW_TREE's tarnsplit-table. ROWS and COLS in the
# environment change the written matrices' shape; OUT where files go.
# Each row also says whether the two builds printed the same (bytes
# written, or the read's shape and sum).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=$(cd "${1:?usage: io_cost.sh BASE_TREE [NEW_TREE]}" && pwd)
new=$(cd "${2:-$here/../..}" && pwd)
rows=${ROWS:-2000}
cols=${COLS:-20}
out=${OUT:-$new/build/bench/cost}
mkdir -p "$out"

build() {
    local tree=$1 name=$2
    if [ ! -f "$tree/build/CMakeCache.txt" ]; then
        # Tests on for the tables' generator, tarnsplit-table.
        cmake -S "$tree" -B "$tree/build" -DTARNSPLIT_TESTS=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    fi
    nice cmake --build "$tree/build" -j 2 --target tarnsplit_write >/dev/null
    local lib="$tree/build/parse" includes=()
    for folder in "$tree"/parse/*/; do includes+=("-I$folder"); done
    nice g++ -std=c++17 -O2 -DNDEBUG "${includes[@]}" "$here/cost_main.cpp" "$lib/libtarnsplit_write.a" \
        "$lib/libtarnsplit_table.a" "$lib/libtarnsplit_number.a" "$lib/libtarnsplit_parallel.a" -lpthread \
        -o "$out/tarnsplit-cost-$name"
}
build "$base" base
build "$new" new

table=$new/build/bin/tarnsplit-table
[ -x "$table" ] || nice cmake --build "$new/build" -j 2 --target tarnsplit-table >/dev/null
[ -s "$out/header.csv" ] || "$table" gen header 3000 20 7 >"$out/header.csv"
[ -s "$out/flights.csv" ] || "$table" gen flights 3000 29 7 >"$out/flights.csv"
[ -s "$out/dates.csv" ] || "$out/tarnsplit-cost-new" dates "$out/dates.csv" 5000

# Instructions inside costedWork, from callgrind's totals.
count() {
    local name=$1
    shift
    valgrind --tool=callgrind --toggle-collect='costedWork*' --callgrind-out-file="$out/$name.callgrind" \
        "$@" >"$out/$name.printed" 2>/dev/null
    awk '/^(summary|totals):/ { print $2; exit }' "$out/$name.callgrind"
}

printf '%-16s %14s %14s %8s  %s\n' case base new new/base "same output"
row() {
    local name=$1
    shift
    local b n same=yes
    b=$(count "$name.base" "$out/tarnsplit-cost-base" "$@")
    n=$(count "$name.new" "$out/tarnsplit-cost-new" "$@")
    cmp -s "$out/$name.base.printed" "$out/$name.new.printed" || same="NO: $(cat "$out/$name.new.printed")"
    awk -v s="$name" -v b="$b" -v n="$n" -v same="$same" \
        'BEGIN { printf "%-16s %14d %14d %8.3f  %s\n", s, b, n, n / b, same }'
}
for kind in numbers words ids mixed; do row "write-$kind" write "$kind" "$rows" "$cols"; done
row read-numbers read "$out/header.csv" 1 numbers
row read-texts read "$out/flights.csv" 1 texts
row read-dates read "$out/dates.csv" 1 dates
echo "callgrind outputs in $out (callgrind_annotate --inclusive=yes FILE.new.callgrind)"
