#!/usr/bin/env bash
# Detection's cost on generated tables, two trees side by side: callgrind's
# instruction count of detectOptions alone (the file read and the program's
# start left out) for each of seven 20,000 x 20 tables.
#
#   bench/detect/detect_cost.sh BASE_TREE [NEW_TREE]
#
# BASE_TREE: a checkout to compare with (git worktree add /tmp/base COMMIT);
# NEW_TREE: this tree by default. Each tree's table rule is built in its
# build/ (configured here where it is not yet) and tarnsplit-detect
# (detect_main.cpp, this tree's) compiled against it, so both are measured
# by one program. The tables come from NEW_TREE's tarnsplit-table. ROWS,
# COLS and SEED in the environment change the tables; OUT where they go;
# DATES=datenum detects as tarnread does by default (dates read as
# numbers), where the options' own default reads them as text.
# Each row also says whether the two builds found the same options.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=$(cd "${1:?usage: detect_cost.sh BASE_TREE [NEW_TREE]}" && pwd)
new=$(cd "${2:-$here/../..}" && pwd)
rows=${ROWS:-20000}
cols=${COLS:-20}
seed=${SEED:-1}
dates=${DATES:-text}
out=${OUT:-$new/build/bench/detect}
mkdir -p "$out"

# The table rule of a tree, and tarnsplit-detect over it.
build() {
    local tree=$1 name=$2
    if [ ! -f "$tree/build/CMakeCache.txt" ]; then
        # Tests on for the tables' generator, tarnsplit-table.
        cmake -S "$tree" -B "$tree/build" -DTARNSPLIT_TESTS=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    fi
    nice cmake --build "$tree/build" -j 2 --target tarnsplit_table >/dev/null
    local lib="$tree/build/parse"
    nice g++ -std=c++17 -O2 -DNDEBUG -I"$tree/parse/table" -I"$tree/parse/number" -I"$tree/parse/date" \
        -I"$tree/parse/parallel" "$here/detect_main.cpp" \
        "$lib/libtarnsplit_table.a" "$lib/libtarnsplit_number.a" "$lib/libtarnsplit_parallel.a" -lpthread \
        -o "$out/tarnsplit-detect-$name"
}
build "$base" base
build "$new" new

table=$new/build/bin/tarnsplit-table
[ -x "$table" ] || nice cmake --build "$new/build" -j 2 --target tarnsplit-table >/dev/null

# Instructions inside detectOptions, from callgrind's totals.
count() {
    valgrind --tool=callgrind --toggle-collect='tarnsplit::table::detectOptions*' \
        --callgrind-out-file="$1.callgrind" "$2" "$3" "$dates" >"$1.found" 2>/dev/null
    awk '/^(summary|totals):/ { print $2; exit }' "$1.callgrind"
}

printf '%-10s %14s %14s %8s  %s\n' table base new change "same options"
for shape in flights codes semicolon quoted header plain spaces; do
    file=$out/$shape.csv
    [ -s "$file" ] || "$table" gen "$shape" "$rows" "$cols" "$seed" >"$file"
    b=$(count "$out/$shape.base" "$out/tarnsplit-detect-base" "$file")
    n=$(count "$out/$shape.new" "$out/tarnsplit-detect-new" "$file")
    same=yes
    cmp -s "$out/$shape.base.found" "$out/$shape.new.found" || same="NO: $(cat "$out/$shape.new.found")"
    awk -v s="$shape" -v b="$b" -v n="$n" -v same="$same" \
        'BEGIN { printf "%-10s %14d %14d %+7.1f%%  %s\n", s, b, n, 100 * (n - b) / b, same }'
done
echo "callgrind outputs in $out (callgrind_annotate --inclusive=yes FILE.new.callgrind)"
