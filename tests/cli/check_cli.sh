#!/bin/sh
# tarnsplit-cli's contract: its three output forms, the error path and usage.
#   check_cli.sh TARNSPLIT-CLI [RUNNER]
# RUNNER, when given, runs the program (scripts/run-win32.sh for the Windows
# build); the contract is the same for every build.
set -u
cli=$1
runner=${2:-}
status=0

run_cli() {
    if [ -n "$runner" ]; then "$runner" "$cli" "$@"; else "$cli" "$@"; fi
}
nl='
'

# expect NAME STDIN EXPECTED-EXIT EXPECTED-STDOUT EXPECTED-STDERR ARGS...
expect() {
    name=$1 input=$2 want_code=$3 want_out=$4 want_err=$5
    shift 5
    out=$(printf '%s' "$input" | run_cli "$@" 2>/tmp/check_cli.$$)
    code=$?
    err=$(cat /tmp/check_cli.$$)
    rm -f /tmp/check_cli.$$
    if [ "$code" != "$want_code" ] || [ "$out" != "$want_out" ] || [ "$err" != "$want_err" ]; then
        echo "FAIL $name: exit $code, stdout [$out], stderr [$err]"
        echo "     want exit $want_code, stdout [$want_out], stderr [$want_err]"
        status=1
    else
        echo "ok   $name"
    fi
}

expect "hexadecimal by default" "4, 5.5,,x" 0 "0x1p+2${nl}0x1.6p+2${nl}0x0p+0${nl}0x0p+0" ""
expect "decimal" "4, 5.5,,x" 0 "4${nl}5.5${nl}0${nl}0" "" --decimal
expect "decimal keeps 17 digits" "0.1,-1e-400" 0 "0.10000000000000001${nl}-0" "" --decimal
expect "bits as num2hex" "4,-0.5,,inf" 0 "4010000000000000${nl}bfe0000000000000${nl}7ff0000000000000${nl}0000000000000000" "" --bits
expect "empty input" "" 0 "0x0p+0" ""
expect "no argument" "1" 1 "" "tarnsplit requires one input argument." --nargs 0
expect "two arguments" "1" 1 "" "tarnsplit requires one input argument." --nargs 2
expect "unknown option" "1" 2 "" "usage: tarnsplit-cli [--decimal | --bits] [--nargs K] < text" --hex
expect "bad --nargs" "1" 2 "" "usage: tarnsplit-cli [--decimal | --bits] [--nargs K] < text" --nargs x

# Bytes as they are: a zero byte ends the tokens, a high byte is no digit,
# Ctrl-Z and CR are bytes like any other, and every line ends in LF alone.
out=$(printf '1,2\0000,3,\3777' | run_cli --decimal | od -An -c | tr -s ' \n' ' ')
[ "$out" = " 1 \n 2 \n 0 \n 0 \n " ] || { echo "FAIL zero and high bytes: [$out]"; status=1; }
out=$(printf '1\032,\r\n2\r\n,\0323' | run_cli --decimal | od -An -c | tr -s ' \n' ' ')
[ "$out" = " 1 \n 2 \n 0 \n " ] || { echo "FAIL Ctrl-Z and CR LF: [$out]"; status=1; }
out=$(printf 'nan,-nan,-0' | run_cli | tr '\n' ' ')
[ "$out" = "nan -nan -0x0p+0 " ] || { echo "FAIL signed NaN and zero: [$out]"; status=1; }

[ "$status" -eq 0 ] && echo "tarnsplit-cli: all cases pass"
exit "$status"
