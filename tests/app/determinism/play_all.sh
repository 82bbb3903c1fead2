#!/usr/bin/env bash
# Plays every level replay (tests/app/replays, each on its level alone, as replays.sh plays
# them) and every random-input run (tests/app/determinism/runs, on the shipped levels) through
# one build of the program, and leaves each one's event trace and final-state digest in OUT:
# OUT/<name>.trace and OUT/<name>.digest. Another build's OUT must hold the same bytes.
# Usage: tests/app/determinism/play_all.sh path/to/program OUT
# The program may be a wrapper that runs the build (under qemu, under Node.js); it gets the
# game's own options and NEBULA_ASSETS in its environment.
source "$(dirname "$0")/../lib.sh" "$1"
out=$(mkdir -p "$2" && cd "$2" && pwd)
runs="$here/determinism/runs"
header() { sed -n "s/^# $1 //p" "$2" | head -1; }

# run NAME ASSETS SCRIPT [OPTIONS...]: one launch on a fresh data folder.
run() {
    local name=$1 dir=$2 script=$3
    shift 3
    mkdir -p "$work/$name"
    NEBULA_ASSETS="$dir" "$game" --headless --frames "$(header frames "$script")" \
        --dt 0.0166667 --seed "$(header seed "$script")" --data-dir "$work/$name/data" \
        --input "$script" --trace "$out/$name.trace" --digest "$out/$name.digest" "$@" \
        >"$work/$name/out.txt" 2>&1
    local status=$?
    if [[ $status -ne 0 ]]; then
        fail "$name: the program exited $status" "$(tail -5 "$work/$name/out.txt")"
    else
        pass "$name: $(wc -l <"$out/$name.trace") events, $(grep digest "$out/$name.digest")"
    fi
}

for replay in "$here"/replays/*.txt; do
    stem=$(basename "$replay" .txt)
    dir="$work/assets-$stem"
    mkdir -p "$dir-levels"
    printf '["%s"]\n' "$(header level "$replay")" >"$dir-levels/levels.json"
    ln -s "$assets/levels/$stem.json" "$dir-levels/$stem.json"
    link_assets "$dir" levels "$dir-levels"
    run "replay-$stem" "$dir" "$replay"
done
for script in "$runs"/*.txt; do
    run "$(basename "$script" .txt)" "$assets" "$script" --ads "$(header ads "$script")" \
        --today 2026-12-25
done
finish
