#!/bin/sh
# The C library calls of the Octave modules' objects, each of which macOS
# must provide: every undefined symbol (nm -u) that is no C++ name and that
# no library the modules link (Octave's, zlib, libfreexl) defines must be in
# LIST, macOS's calls. glibc's own spellings are read as the calls they
# stand for (open64 as open, __errno_location as errno). The objects are
# compiled as for a system other than Linux (__linux__ undefined), so a call
# that only Linux has fails here unless it sits behind its guard.
#   check_libc_calls.sh LIST "LIBRARY..." OBJECT...   (LIBRARY "none": no library)
set -eu
list=$1 libraries=$2
shift 2
provided=$(mktemp)
trap 'rm -f "$provided"' EXIT
for library in $libraries; do
    [ "$library" = none ] && continue
    nm -D --defined-only "$library" | awk '{ sub(/@.*/, "", $NF); print $NF }' >> "$provided"  # deflateBound@@ZLIB_1.2.0: the name
done

missing=""
for symbol in $(nm -u "$@" | awk '$1 == "U" { print $2 }' | sort -u); do
    case "$symbol" in
        # C++ names, and the C++ runtime's ABI (libc++abi on macOS has the
        # same names), and the linker's own.
        _Z*|__cxa_*|__gxx_personality_v0|_Unwind_*|__dso_handle|_GLOBAL_OFFSET_TABLE_) continue ;;
        # The compiler's runtime (clang's compiler-rt has the same), and
        # glibc's flag that libstdc++'s inline code reads: not calls of ours.
        __popcount?i2|__libc_single_threaded) continue ;;
    esac
    grep -qxF "$symbol" "$provided" && continue
    call=$symbol
    case "$symbol" in
        __errno_location) call=errno ;;
        __assert_fail) call=assert ;;
        __pthread_key_create) call=pthread_key_create ;;  # libstdc++'s weak reference
        # libstdc++'s condition_variable waits on glibc; libc++ on macOS
        # waits with pthread_cond_timedwait.
        pthread_cond_clockwait) call=pthread_cond_timedwait ;;
        *64) call=${symbol%64} ;;  # open64, pread64, fstat64: _FILE_OFFSET_BITS=64's names
    esac
    # The list's lines: a name, or a comment after #.
    sed 's/#.*//' "$list" | tr -s ' \t' '\n\n' | grep -qxF "$call" || missing="$missing $call"
done
if [ -n "$missing" ]; then
    echo "FAIL not on macOS:$missing"
    echo "     (a Linux-only call belongs behind #if defined(__linux__) with a portable fallback;"
    echo "     a call macOS has, found in its manual, joins $list)"
    exit 1
fi
echo "ok   every C library call of the objects is one macOS provides"
