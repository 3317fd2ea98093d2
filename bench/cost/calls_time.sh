#!/usr/bin/env bash
# The Octave calls timed, two builds in turn round by round (base, new,
# base, new ...; each round a fresh octave-cli for each build), so that a
# machine whose speed drifts moves both alike: per case the median of each
# build's best-of-3 milliseconds, and the median of the rounds' new/base
# ratios. Writes as make bench-write does (doubles with tarnwrite, a cell of
# numbers and texts, and one of texts alone, with writecell), reads as make
# bench-tables does (a header table, flight records with their texts, a
# date-time column), on one thread, at a fifth of their rows.
#
#   bench/cost/calls_time.sh BASE_BUILD NEW_BUILD
#
# BASE_BUILD, NEW_BUILD: build folders holding the Octave modules (cmake
# --build B --target octave_module octave_tarnread octave_tarnwrite
# tarnsplit-table); the file calls are taken from each build's tree.
# ROUNDS (5) and ROWS (20000) in the environment; OUT where files go.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=$(cd "${1:?usage: calls_time.sh BASE_BUILD NEW_BUILD}" && pwd)
new=$(cd "${2:?usage: calls_time.sh BASE_BUILD NEW_BUILD}" && pwd)
rounds=${ROUNDS:-5}
rows=${ROWS:-20000}
out=${OUT:-$new/bench/calls}
mkdir -p "$out"
table=$new/bin/tarnsplit-table
[ -s "$out/header.csv" ] || "$table" gen header "$rows" 60 7 >"$out/header.csv"
[ -s "$out/flights.csv" ] || "$table" gen flights "$rows" 29 7 >"$out/flights.csv"
[ -s "$out/dates.csv" ] || "$new/bench/cost/tarnsplit-cost-new" dates "$out/dates.csv" "$((rows * 5))"

# One build's milliseconds for every case, one line "case ms" each.
times() {
    local build=$1 tree
    tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    TARNSPLIT_THREADS=1 nice octave-cli --no-window-system --quiet --eval "
      addpath ('$build', '$tree/host/octave/file_calls');
      rand ('seed', 11); randn ('seed', 11);
      n = $rows; f = '$out/written.csv';
      M = round (randn (n, 20) * 1e5) / 100;
      codes = {'AA', 'DL', 'UA', 'N123AB', 'Smith, J.', 'x \"y\"', 'Boston', 'north', 'Ipswich', 'unknown'};
      C = cell (n, 10);
      C(:, 1:2:9) = num2cell (round (randn (n, 5) * 1e5) / 100);
      C(:, 2:2:10) = codes(randi (numel (codes), n, 5));
      C(rand (n, 10) < 0.02) = {[]};
      T = codes(randi (numel (codes), n, 10));
      cases = {
        'tarnwrite-numbers',  @() tarnwrite (f, M)
        'writecell-mixed',    @() writecell (C, f)
        'writecell-texts',    @() writecell (T, f)
        'tarnread-numbers',   @() tarnread ('$out/header.csv', 'HeaderLines', 1)
        'tarnread-texts',     @() tarnread ('$out/flights.csv', 'HeaderLines', 1)
        'tarnread-dates',     @() tarnread ('$out/dates.csv')
      };
      for k = 1:rows (cases)
        best = Inf;
        for r = 1:3
          t = tic; cases{k, 2} (); best = min (best, toc (t));
        end
        printf ('%s %.3f\n', cases{k, 1}, 1000 * best);
      end" 2>/dev/null | grep -E '^[a-z-]+ [0-9.]+$'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$out/rounds.txt"
for ((r = 0; r < rounds; ++r)); do
    times "$base" | sed 's/^/base /' >>"$out/rounds.txt"
    times "$new" | sed 's/^/new /' >>"$out/rounds.txt"
done
printf '%-18s %10s %10s %10s\n' case "base (ms)" "new (ms)" new/base
for name in $(awk '$1 == "new" { print $2 }' "$out/rounds.txt" | awk '!seen[$0]++'); do
    b=$(awk -v n="$name" '$1 == "base" && $2 == n { print $3 }' "$out/rounds.txt")
    n=$(awk -v n="$name" '$1 == "new" && $2 == n { print $3 }' "$out/rounds.txt")
    ratios=$(paste <(echo "$b") <(echo "$n") | awk '{ print $2 / $1 }')
    printf '%-18s %10.1f %10.1f %10.3f\n' "$name" "$(echo "$b" | median)" "$(echo "$n" | median)" \
        "$(echo "$ratios" | median)"
done
