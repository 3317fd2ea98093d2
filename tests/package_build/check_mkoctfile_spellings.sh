#!/bin/sh
# The package's build as Octave for Windows and Octave for macOS run it:
# their make and sh, their mkoctfile, their compiler (MinGW-w64 g++ with GNU
# ld for PE; clang with Apple's ld64). Stubs stand in for mkoctfile and the
# compiler, answering each probe of the Makefile as those systems do, and
# mkoctfile records every build it is asked for. The package must build
# all three modules with Octave's own flags kept and nothing that only
# Linux spells so: no -lpthread, -ldl, -lrt, -pthread or -Wl,-z options
# anywhere, no GNU ld option where ld64 links, libiconv named where iconv is
# not in the C library.
#   check_mkoctfile_spellings.sh PACKAGE.tar.gz WORK-FOLDER
set -eu
tarball=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
status=0
fail() { echo "FAIL $system: $*"; status=1; }

for system in windows macos; do
    stubs="$work/$system/stubs"
    mkdir -p "$stubs"
    tar xzf "$tarball" -C "$work/$system"
    src=$(echo "$work/$system"/tarnsplit-*/src)
    log="$work/$system/mkoctfile.log"
    : > "$log"
    # The compiler: what the Makefile asks of it, answered as on $system.
    cat > "$stubs/c++" <<STUB
#!/bin/sh
system=$system
STUB
    cat >> "$stubs/c++" <<'STUB'
case " $* " in
    *" -Wl,--version "*)
        if [ "$system" = windows ]; then echo "GNU ld (GNU Binutils) 2.41"; exit 0; fi
        echo "ld: unknown option: --version" >&2; exit 1 ;;
    *" -E "*) cat; exit 0 ;;  # __i386__ stays: no 32-bit x86 target
    *" -fsyntax-only "*)
        if grep -q zlib.h; then exit 0; fi; exit 1 ;;  # zlib.h found, freexl.h not
    *iconv_probe*)
        # iconv: in libiconv on macOS; Windows' Octave links it alone.
        if [ "$system" = macos ]; then case " $* " in *" -liconv "*) ;; *) exit 1 ;; esac; fi
        for a; do [ "$previous" = -o ] && : > "$a"; previous=$a; done; exit 0 ;;
esac
exit 0
STUB
    # mkoctfile: its answers, and a line for each build: the flags from the
    # environment, then the arguments.
    cat > "$stubs/mkoctfile" <<STUB
#!/bin/sh
if [ "\$1" = -p ]; then
    case "\$2" in
        CXX) echo "$stubs/c++" ;;
        CXXFLAGS) echo "-g -O2 -octave-own-flag" ;;
        *) echo "" ;;
    esac
    exit 0
fi
echo "CXXFLAGS=[\$CXXFLAGS] LDFLAGS=[\$LDFLAGS] ARGS=[\$*]" >> "$log"
while [ \$# -gt 1 ]; do [ "\$1" = -o ] && : > "\$2"; shift; done
STUB
    chmod +x "$stubs/c++" "$stubs/mkoctfile"

    if ! make -C "$src" MKOCTFILE="$stubs/mkoctfile" > "$work/$system/build.log" 2>&1; then
        fail "the package does not build:"; cat "$work/$system/build.log"; continue
    fi
    for module in tarnsplit.oct __tarnread__.oct __tarnwrite__.oct; do
        grep -q -- "-o $module " "$log" || fail "$module was not built"
    done
    while IFS= read -r build; do
        module=$(echo "$build" | sed 's/.*ARGS=\[-o \([^ ]*\).*/\1/')
        for flag in -octave-own-flag -std=c++17 -D_USE_MATH_DEFINES; do
            case "$build" in *"CXXFLAGS=["*" $flag "*) ;; *"CXXFLAGS=[$flag "*) ;; *) fail "$module: $flag is not in CXXFLAGS" ;; esac
        done
        for word in $(echo "$build" | tr '[]' '  '); do
            case "$word" in
                -lpthread|-pthread|-ldl|-lrt|-Wl,-z*) fail "$module: the Linux-only $word" ;;
            esac
        done
        if [ "$system" = macos ]; then
            case "$build" in *"-Wl,--"*) fail "$module: a GNU ld option, which Apple's ld refuses: $build" ;; esac
        fi
        case "$system:$module:$build" in
            macos:__tarnread__.oct:*" -liconv"*|windows:__tarnread__.oct:*) ;;
            macos:__tarnread__.oct:*) fail "$module: iconv is libiconv's on macOS, and -liconv is not given" ;;
        esac
        case "$module:$build" in
            tarnsplit.oct:*) ;;
            *" -lz"*) ;;
            *) fail "$module: zlib was found, but -lz is not given" ;;
        esac
    done < "$log"
    [ "$status" -eq 0 ] && echo "ok   $system: three modules, Octave's flags kept, nothing Linux-only: $(head -n 1 "$log")"
done
exit "$status"
