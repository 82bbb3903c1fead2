#!/usr/bin/env bash
# Plays every committed replay (tests/app/replays, written by nebula-bot) through the program
# with --input, each on its level alone and a fresh saved state: every one must reach the
# level end (OnLevelEndTriggerHit) without losing a life. A changed level or rule that breaks
# a replay fails here with the level's name; nebula-bot --replays tests/app/replays LEVEL
# finds a new line (see the README).
# Usage: tests/app/replays.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

header() { sed -n "s/^# $1 //p" "$2" | head -1; }

# One replay: its level alone in a copy of the assets folder, as the bot played it.
play_replay() {
    local replay=$1 name seed frames stem dir
    name=$(header level "$replay")
    seed=$(header seed "$replay")
    frames=$(header frames "$replay")
    stem=$(basename "$replay" .txt)
    dir="$work/$stem"
    mkdir -p "$dir/levels"
    printf '["%s"]\n' "$name" >"$dir/levels/levels.json"
    ln -s "$assets/levels/$stem.json" "$dir/levels/$stem.json"
    link_assets "$dir/assets" levels "$dir/levels"
    NEBULA_ASSETS="$dir/assets" "$game" --headless --frames "$frames" --dt 0.0166667 \
        --seed "$seed" --data-dir "$dir/data" --input "$replay" --trace "$dir/trace.txt" \
        >"$dir/out.txt" 2>&1
    local status=$? end lost
    end=$(grep -m1 " LevelEndTrigger.OnLevelEndTriggerHit$" "$dir/trace.txt" | cut -d' ' -f1)
    lost=$(grep -m1 " PlayerLives.OnLoseLife$" "$dir/trace.txt" | cut -d' ' -f1)
    if [[ $status -ne 0 ]]; then
        echo "FAIL $name (seed $seed): the program exited $status"; sed 's/^/     /' "$dir/out.txt"
    elif [[ -n $lost ]]; then
        echo "FAIL $name (seed $seed): a life is lost at frame $lost"
    elif [[ -z $end ]]; then
        echo "FAIL $name (seed $seed): the level end is not reached in $frames frames"
    else
        echo "ok   $name (seed $seed): the level end at frame $end without a hit"
    fi
}

failed=0
# Every shipped level has its replay.
while read -r name; do
    stem=$(echo "$name" | tr '[:upper:] ' '[:lower:]_')
    if [[ ! -f "$here/replays/$stem.txt" ]]; then
        echo "FAIL $name: no replay tests/app/replays/$stem.txt"
        failed=$((failed + 1))
    fi
done < <(grep -o '"[^"]*"' "$assets/levels/levels.json" | tr -d '"')

jobs=0
for replay in "$here"/replays/*.txt; do
    play_replay "$replay" >"$work/$(basename "$replay").result" &
    jobs=$((jobs + 1))
    if [[ $jobs -ge 8 ]]; then wait -n; jobs=$((jobs - 1)); fi
done
wait
for result in "$work"/*.result; do
    cat "$result"
    grep -q "^FAIL" "$result" && failed=$((failed + 1))
done
echo "$(ls "$here"/replays/*.txt | wc -l) replays, $failed failed"
[[ $failed -eq 0 ]]
