#!/bin/sh
# The Octave package's own build, as pkg install runs it: it keeps every
# flag of Octave's own CXXFLAGS, and it compiles with the fast_float and
# {fmt} it carries even when others come first on the include path; the
# modules it makes export their entries alone.
#   check_build_flags.sh PACKAGE.tar.gz WORK-FOLDER
set -eu
tarball=$1 work=$2
rm -rf "$work" && mkdir -p "$work/other/fast_float" "$work/other/fmt"
tar xzf "$tarball" -C "$work"
src=$(echo "$work"/tarnsplit-*/src)
echo '#error "the package was compiled with another fast_float than its own"' > "$work/other/fast_float/fast_float.h"
echo '#error "the package was compiled with another {fmt} than its own"' > "$work/other/fmt/format.h"

status=0
if ! CPPFLAGS="-I$work/other" make -C "$src" MKOCTFILE="mkoctfile --verbose" > "$work/build.log" 2>&1; then
    echo "FAIL the package does not build with another fast_float and {fmt} on the include path:"
    cat "$work/build.log"
    exit 1
fi
echo "ok   built with its own fast_float and {fmt}, others on the include path"

compile=$(grep -E -- ' -c .*tarnsplit_oct\.cc' "$work/build.log" | head -n 1)
for flag in $(mkoctfile -p CXXFLAGS); do
    case " $compile " in
        *" $flag "*) ;;
        *) echo "FAIL Octave's flag $flag is not in the compile command: $compile"; status=1 ;;
    esac
done
[ "$status" -eq 0 ] && echo "ok   Octave's CXXFLAGS kept: $(mkoctfile -p CXXFLAGS)"
sh "$(dirname "$0")/../module_form/check_exports.sh" "$src/tarnsplit.oct" Gtarnsplit || status=1
sh "$(dirname "$0")/../module_form/check_exports.sh" "$src/__tarnread__.oct" G__tarnread__ || status=1
sh "$(dirname "$0")/../module_form/check_exports.sh" "$src/__tarnwrite__.oct" G__tarnwrite__ || status=1
exit "$status"
