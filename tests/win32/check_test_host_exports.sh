#!/bin/sh
# The Windows test host's DLLs export the host operations of their .def
# files, which tarnsplit.dll imports, and besides them only the test host's
# own entries, all under its prefix testhost (C++ names: namespace testhost).
#   check_test_host_exports.sh OBJDUMP LIBMX.DLL LIBMEX.DLL LIBMX.DEF LIBMEX.DEF
set -eu
objdump=$1
operations=$(awk 'FNR == 1 { on = 0 } /^EXPORTS/ { on = 1; next } on && NF { print $1 }' "$4" "$5")
status=0
for dll in "$2" "$3"; do
    exports=$("$objdump" -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                                           on && NF == 0 { exit }
                                           on { print $NF }')
    for name in $exports; do
        echo "$operations" | grep -qx "$name" && continue
        case "$name" in
            testhost* | _ZN8testhost*) ;;
            *) echo "FAIL $(basename "$dll") exports $name"; status=1 ;;
        esac
    done
    echo "$(basename "$dll"): $(echo $exports | wc -w) exports"
done
for name in $operations; do
    "$objdump" -p "$2" "$3" | grep -qw "$name" || { echo "FAIL neither DLL exports $name"; status=1; }
done
exit "$status"
