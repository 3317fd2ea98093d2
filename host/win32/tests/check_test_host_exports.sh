#!/bin/sh
# The Windows test host's DLLs export the seven host operations that
# tarnsplit.dll imports and, besides them, only the test host's own entries,
# all under its prefix testhost (C++ names: namespace testhost).
#   check_test_host_exports.sh OBJDUMP LIBMX.DLL LIBMEX.DLL
set -eu
objdump=$1
status=0
for dll in "$2" "$3"; do
    exports=$("$objdump" -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                                           on && NF == 0 { exit }
                                           on { print $NF }')
    for name in $exports; do
        case "$name" in
            mxGetN | mxCalloc | mxGetString | mxCreateDoubleMatrix | mxGetPr | mxFree | mexErrMsgTxt) ;;
            testhost* | _ZN8testhost*) ;;
            *) echo "FAIL $(basename "$dll") exports $name"; status=1 ;;
        esac
    done
    echo "$(basename "$dll"): $(echo $exports | wc -w) exports"
done
case "$("$objdump" -p "$3")" in *mexErrMsgTxt*) ;; *) echo "FAIL libmex.dll has no mexErrMsgTxt"; status=1 ;; esac
exit "$status"
