#!/bin/sh
# Lets this machine start 32-bit x86 programs, wine's 32-bit loader among
# them. Where the kernel cannot start them itself (its 32-bit emulation is
# off), it registers qemu-i386 with binfmt_misc, once: with the entry in
# place, or where the kernel runs a 32-bit program, it does nothing. Needs
# root to register, qemu-user and Debian's i686 cross compiler.
#   register-qemu-i386.sh --check   needs no root: exit 0 when nothing is
#                                   to be done, 1 when this script must run
set -eu
check=""
[ "${1:-}" = --check ] && check=1
entry=/proc/sys/fs/binfmt_misc/qemu-i386
if [ -e "$entry" ]; then
    if [ "$(head -n 1 "$entry")" != enabled ]; then
        [ -z "$check" ] || exit 1
        echo "register-qemu-i386.sh: enabling the binfmt_misc entry for qemu-i386"
        echo 1 > "$entry"
    fi
    exit 0
fi

# Can the kernel start a 32-bit program? A tiny static one tells.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main(void) { return 0; }' | i686-linux-gnu-gcc -static -x c -o "$probe/probe" -
if "$probe/probe" 2> /dev/null; then
    exit 0
fi
[ -z "$check" ] || exit 1

echo "register-qemu-i386.sh: this kernel cannot start 32-bit programs;" \
     "registering qemu-i386 with binfmt_misc to start them"
[ -x /usr/bin/qemu-i386 ] || { echo "register-qemu-i386.sh: /usr/bin/qemu-i386 is missing (qemu-user)" >&2; exit 1; }
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
# qemu's own magic and mask for i386 ELF executables; F opens the
# interpreter now, so that it works in every mount namespace.
printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
    > /proc/sys/fs/binfmt_misc/register
"$probe/probe" || { echo "register-qemu-i386.sh: still cannot start a 32-bit program" >&2; exit 1; }
