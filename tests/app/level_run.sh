#!/usr/bin/env bash
# A headless run on a short level of its own: the run starts, the cat picks up the level's
# star, content passes the clean line, the level end is reached, and the repetition placed
# 3 s later scrolls faster than the first.
# Usage: tests/app/level_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

# The game's art with the short level in place of the real ones.
link_assets "$work/assets" levels "$here/data/levels"

cat > "$work/input.txt" <<'SCRIPT'
1.0 click Accept Button
2.0 click Play Button
3.0 click Level Play Button
SCRIPT
seen_first_run "$work/data"  # the run is the level's own, without a new player's extra rock

NEBULA_ASSETS="$work/assets" play run --frames 1500 --dt 0.0166667 --seed 7 \
    --data-dir "$work/data" --input "$work/input.txt" --trace "$work/trace.txt" \
    --screenshot "$work/run.png"
expect_exit "the short-level run exits 0" run 0

frame_of() { grep -m"${2:-1}" " $1\$" "$work/trace.txt" | tail -1 | cut -d' ' -f1; }
start=$(frame_of GameStateManager.OnGameStart)
pass=$(frame_of LevelContentRecycler.OnObstaclePass)
hit1=$(frame_of LevelEndTrigger.OnLevelEndTriggerHit 1)
hit2=$(frame_of LevelEndTrigger.OnLevelEndTriggerHit 2)
check "the run starts" '[[ -n $start ]]'
check "content passes the clean line during the run" '[[ -n $pass && $pass -gt ${start:-0} ]]'
check "the level end is reached" '[[ -n $hit1 && $hit1 -gt ${start:-0} ]]'
check "no life is lost on the way" '! grep -q PlayerLives.OnLoseLife "$work/trace.txt"'
check "the star is picked up" 'grep -q " Collectible.OnCollect Star 1$" "$work/trace.txt"'
saved=$(sqlite3 "$work/data/save.db" "select key || '=' || int_value from entries order by key" 2>&1)
check "the star's keys are in the saved state" \
    '[[ $saved == *"Short Run_Star_1=0"* && $saved == *"Star=1"* ]]'
check "past the level end the star's place offers shards" \
    'grep -q " Collectible.OnCollect Shard 1$" "$work/trace.txt"'
# The first level object needs (hit1 - start) frames to reach the player; the repetition,
# placed 180 frames (3 s) after the first end, must need fewer, because it scrolls faster.
check "the repetition placed 3 s later scrolls faster" \
    '[[ -n $hit2 && $((hit2 - hit1 - 180)) -gt 0 && $((hit2 - hit1 - 180)) -lt $((hit1 - start)) ]]'

if [[ $failed -gt 0 ]]; then cat "$work/run.log"; head -40 "$work/trace.txt"; fi
finish
