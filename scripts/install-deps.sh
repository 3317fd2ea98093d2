#!/bin/sh
# Installs those of the named Debian packages that are not installed yet.
# Nothing is fetched when all are present. A name such as wine32:i386 first
# adds its architecture to dpkg. With wine32:i386 among the names, it also
# makes sure this machine can start 32-bit programs (register-qemu-i386.sh).
#
# Everything is checked without privileges first: with nothing to change it
# asks for none. A change runs as root, or through sudo for another user;
# without either it says what is missing and how to get it. Another apt or
# dpkg at work (an unattended upgrade) is waited for, not failed on.
#
# On a system without Debian's package tools it says what it would need;
# make NO_DEPS=1 skips it, for those who install the tools themselves.
set -eu
here=$(dirname "$0")
if ! command -v dpkg-query > /dev/null 2>&1 || ! command -v apt-get > /dev/null 2>&1; then
    echo "install-deps.sh: no dpkg-query or apt-get here, so it cannot install these Debian packages:" >&2
    echo "    $*" >&2
    echo "Install what they provide yourself, then run make with NO_DEPS=1 (make test NO_DEPS=1)." >&2
    exit 1
fi

missing=""
wine32=""
for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing="$missing $package"
    [ "$package" = wine32:i386 ] && wine32=1
done
register=""
# The check needs the i686 compiler, which may be among the missing packages:
# then it runs after they are installed.
if [ -n "$wine32" ] && [ -z "$missing" ] && ! "$here/register-qemu-i386.sh" --check; then
    register=1
fi
[ -n "$missing" ] || [ -n "$register" ] || exit 0

# Something to change: as root, or through sudo.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null 2>&1; then
        [ -z "$missing" ] || echo "install-deps.sh: these Debian packages are missing:$missing" >&2
        [ -z "$register" ] || echo "install-deps.sh: this machine cannot start 32-bit programs until qemu-i386 is registered (scripts/register-qemu-i386.sh, as root)" >&2
        echo "install-deps.sh: installing needs root, and sudo is not installed: run make as root once, or install them yourself and use NO_DEPS=1." >&2
        exit 1
    fi
    SUDO=sudo
fi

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
    export DEBIAN_FRONTEND=noninteractive
    # Up to ten minutes for another apt or dpkg to let go of its lock.
    wait_lock="-o DPkg::Lock::Timeout=600"
    tries=0
    # apt-get update waits for the lists' lock only from apt 2.1 on: retry.
    # shellcheck disable=SC2086
    until $SUDO apt-get $wait_lock update -qq; do
        tries=$((tries + 1))
        [ "$tries" -lt 60 ] || { echo "install-deps.sh: apt-get update kept failing" >&2; exit 1; }
        echo "install-deps.sh: apt-get update failed (another apt at work?); trying again in 10 s" >&2
        sleep 10
    done
    # shellcheck disable=SC2086
    $SUDO apt-get $wait_lock install -y -qq --no-install-recommends $missing
fi

if [ -n "$wine32" ] && ! "$here/register-qemu-i386.sh" --check; then
    $SUDO "$here/register-qemu-i386.sh"
fi
