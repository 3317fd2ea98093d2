#!/bin/sh
# Installs those of the named Debian packages that are not installed yet.
# Nothing is fetched when all are present. A name such as wine32:i386 first
# adds its architecture to dpkg. With wine32:i386 among the names, it also
# makes sure this machine can start 32-bit programs (register-qemu-i386.sh).
#
# On a system without Debian's package tools it says what it would need;
# make NO_DEPS=1 skips it, for those who install the tools themselves.
set -eu
if ! command -v dpkg-query > /dev/null 2>&1 || ! command -v apt-get > /dev/null 2>&1; then
    echo "install-deps.sh: no dpkg-query or apt-get here, so it cannot install these Debian packages:" >&2
    echo "    $*" >&2
    echo "Install what they provide yourself, then run make with NO_DEPS=1 (make test NO_DEPS=1)." >&2
    exit 1
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

missing=""
wine32=""
for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing="$missing $package"
    [ "$package" = wine32:i386 ] && wine32=1
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    for package in $missing; do
        case "$package" in
            *:*)
                arch=${package#*:}
                if [ "$arch" != "$(dpkg --print-architecture)" ] &&
                    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
                    echo "Adding the $arch architecture to dpkg"
                    $SUDO dpkg --add-architecture "$arch"
                fi ;;
        esac
    done
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

if [ -n "$wine32" ]; then
    $SUDO "$(dirname "$0")/register-qemu-i386.sh"
fi
