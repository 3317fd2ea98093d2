#!/bin/sh
# With every named package present, install-deps.sh changes nothing and asks
# for no privileges: run as a user other than root (a stand-in `id`), with a
# `sudo` that only records that it was called.
#   check_install_deps.sh PACKAGE...   (all of them installed)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\n[ "${1:-}" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' > "$stubs/id"
printf '#!/bin/sh\necho "sudo $*" >> "%s/sudo.log"\nexit 127\n' "$stubs" > "$stubs/sudo"
chmod +x "$stubs/id" "$stubs/sudo"

if ! PATH="$stubs:$PATH" sh "$here/../../scripts/install-deps.sh" "$@"; then
    echo "FAIL install-deps.sh failed with every package present"
    exit 1
fi
if [ -s "$stubs/sudo.log" ]; then
    echo "FAIL install-deps.sh called sudo with nothing to do:"
    cat "$stubs/sudo.log"
    exit 1
fi
echo "ok   nothing to do, no sudo: $*"
