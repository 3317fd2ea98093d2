#!/bin/sh
# Runs the fuzzer for a number of seconds; exits non-zero on any finding.
#   run_fuzz.sh FUZZER SEED-WRITER WORK-FOLDER SECONDS [DICTIONARY]
# Findings are saved as WORK-FOLDER/findings/crash-* (or leak-*, timeout-*);
# replay one with: FUZZER WORK-FOLDER/findings/crash-...
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
dict=${5:+-dict=$5}
mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
"$seeds" "$work/seeds"
# shellcheck disable=SC2086
exec "$fuzzer" $dict -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$work/seeds"
