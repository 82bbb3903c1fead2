#!/usr/bin/env bash
# The same run on every build: plays every level replay and random-input run through the
# desktop build given, then through the browser build under Node.js (web.sh) and the arm64
# build under qemu (arm64.sh), each skipped with a message when its tools are missing, and
# wants byte-identical traces and final-state digests from all of them.
# First it checks the line the simulation keeps: only drawing and sound call the C library's
# transcendental functions (the rest uses platform/math/Maths.h).
# Usage: tests/app/determinism/check.sh path/to/nebula-paws
set -uo pipefail
cd "$(dirname "$0")/../../.."
game=$(readlink -f "$1")
expected="$(dirname "$game")/determinism-runs"
failed=0

pattern='std::(sin|cos|tan|asin|acos|atan|atan2|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt|sinh|cosh|tanh)[fl]?\('
folders=(app core steering level player progress ui stats services feedback tween scene
         platform/math platform/physics platform/scene platform/tasks platform/ui platform/time
         platform/input platform/pool platform/store platform/events platform/sdk)
if found=$(grep -rnE "$pattern" --include=*.cpp --include=*.h "${folders[@]}" | grep -v '^platform/math/Maths'); then
    echo "FAIL the simulation calls the C library's maths (use Maths:: instead):"
    echo "$found" | sed 's/^/     /'
    failed=1
else
    echo "ok   the simulation's code calls no transcendental function of the C library"
fi

rm -rf "$expected"
start=$SECONDS
if bash tests/app/determinism/play_all.sh "$game" "$expected" >"$expected.log"; then
    echo "ok   the desktop build played $(ls "$expected" | grep -c digest) runs ($((SECONDS - start)) s)"
else
    grep FAIL "$expected.log"
    exit 1
fi
for build in web arm64; do
    start=$SECONDS
    bash "tests/app/determinism/$build.sh" "$expected" || failed=1
    echo "     ($build: $((SECONDS - start)) s)"
done
[[ $failed == 0 ]]
