#!/usr/bin/env bash
# Compares the traces and digests two builds left (play_all.sh): every file byte for byte.
# Usage: tests/app/determinism/compare.sh EXPECTED_DIR ACTUAL_DIR WHAT
set -uo pipefail
expected=$1 actual=$2 what=$3
failed=0 same=0
for file in "$expected"/*; do
    name=$(basename "$file")
    if [[ ! -f "$actual/$name" ]]; then
        echo "FAIL $what: no $name"
        failed=$((failed + 1))
    elif ! cmp -s "$file" "$actual/$name"; then
        echo "FAIL $what: $name differs from the desktop build's"
        diff "$file" "$actual/$name" | head -6 | sed 's/^/     /'
        failed=$((failed + 1))
    else
        same=$((same + 1))
    fi
done
echo "$what: $same files the same as the desktop build's, $failed different"
[[ $failed == 0 && $same -gt 0 ]]
