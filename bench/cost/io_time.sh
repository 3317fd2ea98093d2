#!/usr/bin/env bash
# The cases of io_cost.sh timed, the two builds in turn round by round
# (base, new, base, new ...), so that a machine whose speed drifts moves
# both alike: each case's median user seconds of base and new over ROUNDS
# rounds, and the median of the rounds' new/base ratios. Run io_cost.sh
# first (it builds both programs and the tables, in OUT).
#
#   bench/cost/io_time.sh [NEW_TREE]
#
# ROUNDS (5), REPEAT (work done that many times in a process, 20), ROWS
# (20000) and COLS (20) in the environment; OUT as io_cost.sh's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
new=$(cd "${1:-$here/../..}" && pwd)
out=${OUT:-$new/build/bench/cost}
rounds=${ROUNDS:-5}
rows=${ROWS:-20000}
cols=${COLS:-20}
export TARNSPLIT_COST_REPEAT=${REPEAT:-20}
for program in base new; do
    [ -x "$out/tarnsplit-cost-$program" ] || { echo "run io_cost.sh first: no $out/tarnsplit-cost-$program" >&2; exit 2; }
done

seconds() {  # user seconds of one run
    local t
    t=$({ /usr/bin/time -f '%U' nice "$@" >/dev/null; } 2>&1 | tail -1)
    echo "$t"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-16s %10s %10s %10s\n' case "base (s)" "new (s)" new/base
row() {
    local name=$1 b n bs=() ns=() ratios=()
    shift
    for ((r = 0; r < rounds; ++r)); do
        b=$(seconds "$out/tarnsplit-cost-base" "$@")
        n=$(seconds "$out/tarnsplit-cost-new" "$@")
        bs+=("$b")
        ns+=("$n")
        ratios+=("$(awk -v b="$b" -v n="$n" 'BEGIN { print (b > 0) ? n / b : 0 }')")
    done
    printf '%-16s %10s %10s %10.3f\n' "$name" "$(printf '%s\n' "${bs[@]}" | median)" \
        "$(printf '%s\n' "${ns[@]}" | median)" "$(printf '%s\n' "${ratios[@]}" | median)"
}
for kind in numbers words ids mixed; do row "write-$kind" write "$kind" "$rows" "$cols"; done
row read-numbers read "$out/header.csv" 1 numbers
row read-texts read "$out/flights.csv" 1 texts
row read-dates read "$out/dates.csv" 1 dates
