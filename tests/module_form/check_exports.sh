#!/bin/sh
# An Octave module exports its entry and nothing else: any other symbol of
# the dynamic table (the rule's, fast_float's tables, a GNU unique one) is
# shared with every module of the process that defines the same name.
#   check_exports.sh MODULE ENTRY
set -eu
module=$1 entry=$2
exports=$(nm -D --defined-only "$module" | awk '{ print $NF }')
if [ "$exports" != "$entry" ]; then
    echo "FAIL $module exports more or other than $entry:"
    nm -D --defined-only "$module"
    exit 1
fi
echo "ok   $module exports $entry alone"
