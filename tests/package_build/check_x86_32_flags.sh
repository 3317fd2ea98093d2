#!/bin/sh
# The Octave package's build on 32-bit x86: asked with a 32-bit and a 64-bit
# compiler, it adds the SSE2 flags to the first only, and the rule built with
# what it chose reads numbers that an x87 build rounds wrongly exactly, under
# every x87 setting a host may leave. Octave's own flags count: -m32 among
# them makes a 64-bit compiler a 32-bit one. Without SSE2 arithmetic the rule
# does not compile at all.
#   check_x86_32_flags.sh PACKAGE.tar.gz WORK-FOLDER NATIVE-TARNSPLIT-CLI
set -eu
tarball=$1 work=$2 cli=$3
here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work"
tar xzf "$tarball" -C "$work"
src=$(echo "$work"/tarnsplit-*/src)

native=$(make -s -C "$src" flags CXX=g++)
x86_32=$(make -s -C "$src" flags CXX=i686-linux-gnu-g++)
m32=$(make -s -C "$src" flags CXX=g++ OCTAVE_CXXFLAGS="-O2 -m32")
echo "flags for g++: $native"
echo "flags for i686-linux-gnu-g++: $x86_32"
echo "flags for g++ with Octave's CXXFLAGS -O2 -m32: $m32"
case "$native" in *-mfpmath*) echo "FAIL: the 64-bit build got 32-bit flags"; exit 1 ;; esac
case "$x86_32" in *"-msse2 -mfpmath=sse"*) ;; *) echo "FAIL: the 32-bit build did not get SSE2"; exit 1 ;; esac
case "$m32" in *"-msse2 -mfpmath=sse"*) ;; *) echo "FAIL: the -m32 build did not get SSE2"; exit 1 ;; esac

# x87 arithmetic is refused at compile time, with the flags named.
if i686-linux-gnu-g++ -std=c++17 -fsyntax-only -I"$src" "$src/walk_by_branches.cpp" > "$work/x87.log" 2>&1; then
    echo "FAIL: the rule compiles for 32-bit x86 with x87 arithmetic"; exit 1
fi
grep -q -- '-msse2 -mfpmath=sse' "$work/x87.log" || { echo "FAIL: the refusal does not name the flags:"; cat "$work/x87.log"; exit 1; }
echo "ok   x87 arithmetic refused: $(grep -o 'error: .*' "$work/x87.log" | head -n 1)"

# tarnread's file reading, built as the package builds it for 32-bit x86,
# has a 64-bit off_t; built without the package's flags it does not compile.
if ! echo '#include "file_source.h"' | i686-linux-gnu-g++ $x86_32 -std=c++17 -fsyntax-only -I"$src" -x c++ - > "$work/off_t.log" 2>&1; then
    echo "FAIL: file_source.h does not compile with the package's 32-bit flags:"; cat "$work/off_t.log"; exit 1
fi
if echo '#include "file_source.h"' | i686-linux-gnu-g++ -msse2 -mfpmath=sse -std=c++17 -fsyntax-only -I"$src" -x c++ - > "$work/off_t.log" 2>&1; then
    echo "FAIL: file_source.h compiles for 32-bit x86 with a 32-bit off_t"; exit 1
fi
echo "ok   32-bit x86: 64-bit file offsets in the package's build, refused without them"

# The rule's sources: all the package's but the entry point, in an archive,
# so that the driver takes only what it calls (the workbook reader's zlib is
# not there for this target).
rule=$(ls "$src"/*.cpp | grep -v '/mex_function\.cpp$')
mkdir -p "$work/objects"
for source in $rule; do
    # shellcheck disable=SC2086
    i686-linux-gnu-g++ $x86_32 -c -I"$src" -o "$work/objects/$(basename "$source" .cpp).o" "$source"
done
rm -f "$work/rule.a"
i686-linux-gnu-ar rcs "$work/rule.a" "$work"/objects/*.o
# shellcheck disable=SC2086
i686-linux-gnu-g++ $x86_32 -static -I"$src" -I"$here/../support" -o "$work/x87-driver" "$here/x87_driver.cpp" "$work/rule.a"

# Numbers of at most 16 digits times 10^1 .. 10^22, which an x87 build reads
# wrongly, between ones that only the precision setting would change.
numbers="1143506246534187e14,6008520440604289e13,1852881811434639e19,16777217,0.1,9007199254740993,-2.5e-3,1e22"
want=$(printf '%s' "$numbers" | "$cli" --bits | tr '\n' ' ' | sed 's/ $//')
status=0
qemu-i386 "$work/x87-driver" "$numbers" > "$work/rows"
while read -r setting bits; do
    if [ "$bits" = "$want" ]; then
        echo "ok   x87 control word $setting"
    else
        echo "FAIL x87 control word $setting: $bits"
        echo "     want $want"
        status=1
    fi
done < "$work/rows"
exit "$status"
