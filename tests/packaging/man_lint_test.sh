#!/bin/sh
# Every manual page renders without a warning from mandoc, groff or man.
# Usage: man_lint_test.sh SOURCE-DIR
set -u
status=0
for page in "$1"/man/*.1; do
    for check in "mandoc -T lint -W warning" "groff -man -ww -z"; do
        out=$($check "$page" 2>&1) || { echo "$check $page failed"; status=1; }
        [ -z "$out" ] || { echo "$out"; status=1; }
    done
    out=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || { echo "man -l $page: $out"; status=1; }
done
exit $status
