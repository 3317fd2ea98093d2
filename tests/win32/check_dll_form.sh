#!/bin/sh
# Checks tarnsplit.dll from its headers alone, since no Windows can run here:
#   check_dll_form.sh OBJDUMP NM DLL LIBMX.DEF LIBMEX.DEF OWN_OBJECTS...
# The host's .def files list the operations it offers, and the DLL imports
# exactly those. OWN_OBJECTS are the module's own object files and archives
# (not the runtime's), which must hold no DllMain and no static constructors.
set -eu
objdump=$1 nm=$2 dll=$3 mx_def=$4 mex_def=$5
shift 5
# The names a .def file exports: the lines after EXPORTS.
def_exports() { awk '/^EXPORTS/ { on = 1; next } on && NF { print $1 }' "$1"; }

status=0
fail() { echo "FAIL: $*"; status=1; }
want_set() {  # name, expected words, actual words
    expected=$(printf '%s\n' $2 | sort -u)
    actual=$(printf '%s\n' $3 | sort -u)
    [ "$expected" = "$actual" ] || fail "$1: expected {$(echo $expected)}, found {$(echo $actual)}"
}

dump=$("$objdump" -p "$dll")

echo "$dump" | grep -q 'file format pei-i386' || fail "not a PE file for i386"
echo "$dump" | grep -qE '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' || fail "not PE32"
echo "$dump" | grep -qE '^[[:space:]]+DLL$' || fail "not flagged as a DLL"

export_name=$(echo "$dump" | awk '/^Name[[:space:]]/ { print $3; exit }')
[ "$export_name" = tarnsplit.dll ] || fail "export directory names '$export_name', not tarnsplit.dll"

exports=$(echo "$dump" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                              on && NF == 0 { exit }
                              on { print $NF }')
want_set "exports" "mexFunction" "$exports"

# One line per import: DLL name, then function name.
imports=$(echo "$dump" | awk '/DLL Name:/ { dll = $3; next }
                              dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }
                              /^$/ && seen_member { dll = "" }
                              /Member-Name/ { seen_member = 1 }')
want_set "imports from libmx.dll" "$(def_exports "$mx_def")" \
    "$(echo "$imports" | awk '$1 == "libmx.dll" { print $2 }')"
want_set "imports from libmex.dll" "$(def_exports "$mex_def")" \
    "$(echo "$imports" | awk '$1 == "libmex.dll" { print $2 }')"

for other in $(echo "$imports" | awk '{ print tolower($1) }' | sort -u); do
    case $other in
        libmx.dll|libmex.dll|kernel32.dll|msvcrt.dll|ucrtbase.dll|api-ms-win-crt-*.dll) ;;
        *) fail "imports from $other, which is not a Windows system or C runtime DLL" ;;
    esac
done
for banned in strtod atof strtok localeconv setlocale; do
    echo "$imports" | awk -v f="$banned" '$2 == f { found = 1 } END { exit !found }' &&
        fail "imports $banned: the conversion must be the module's own, free of the locale"
done

own_symbols=$("$nm" "$@")
if echo "$own_symbols" | grep -E 'DllMain|DllEntryPoint|_GLOBAL__sub_I|_GLOBAL__sub_D|\.ctors|\.dtors|__static_initialization'; then
    fail "the module's own objects do work at load or unload (above)"
fi

[ "$status" -eq 0 ] && echo "tarnsplit.dll: PE32 i386 DLL, export mexFunction only, imports as expected"
exit "$status"
