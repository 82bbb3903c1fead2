#!/usr/bin/env bash
# The player's own best run is watched from the level card in a real window (on Xvfb, a display
# in memory): the Watch button is pressed, the run plays to its end and the player's game comes
# back. The player's launch is untouched by it: its recording replays headless to the same
# event trace, and the watched run's events never reach it. Headless, a launch that ends while
# a run is watched leaves a screenshot of the watch mode. Skipped with a message when Xvfb is
# missing (tools/install-deps.sh installs it).
# Usage: tests/app/watch_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "skipped: no Xvfb (tools/install-deps.sh installs it)"
    exit 0
fi
cat >"$work/first.txt" <<'SCRIPT'
1.0 click Accept Button
2.0 click Play Button
3.0 click Level Play Button
5.0 down
5.0 up
6.0 down
6.6 up
SCRIPT
play first --frames 540 --dt 0.0166667 --seed 5 --data-dir "$work/data" --input "$work/first.txt"
expect_exit "a first launch plays a run, which is kept" first 0
cp -r "$work/data" "$work/shot"

cat >"$work/watch.txt" <<'SCRIPT'
1.0 click Play Button
2.0 click Watch Button
3.0 click Level Back Button
SCRIPT
runs() { sqlite3 "$work/data/save.db" "SELECT id, level, score FROM runs ORDER BY id"; }
before=$(runs)
ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 540x960x24" \
    "$game" --frames 900 --data-dir "$work/data" --input "$work/watch.txt" \
    --trace "$work/window.trace" --record "$work/window.nprp" >"$work/window.out" 2>&1
check "the windowed launch exits 0" '[[ $? == 0 ]]'
check "its Watch button started the run, which played to its end" \
    'grep -q "^Watching a recorded run" "$work/window.out" && grep -q "^Watching ended" "$work/window.out"'
check "and the player went back to the main menu after it" \
    'grep -q "GameStateManager.OnSwitchMenu Start" <(tail -n 3 "$work/window.trace")'
check "no event of the watched run reached the player's trace" \
    '! grep -q "GameStateManager.OnGameStart" "$work/window.trace"'
check "nor did the watched run join the player's kept runs" '[[ "$(runs)" == "$before" ]]'
play replay --replay "$work/window.nprp" --trace "$work/replay.trace"
expect_exit "the window's recording replays headless, exit 0" replay 0
check "with the window's event trace, step for step" 'cmp -s "$work/window.trace" "$work/replay.trace"'

# Ended 3 s into the watch, in the hold: the screenshot shows the watched run, its marker and Leave.
play shot --frames 320 --dt 0.0166667 --data-dir "$work/shot" --input "$work/watch.txt" \
    --screenshot "$work/watch.png"
expect_exit "a headless launch ending mid-watch exits 0" shot 0
check "with a screenshot of the watch mode" '[[ -s "$work/watch.png" ]]'
[[ -n "${NEBULA_SHOTS:-}" ]] && cp "$work/watch.png" "$NEBULA_SHOTS/"

if [[ $failed -gt 0 ]]; then tail -n 5 "$work/window.out" "$work/replay.log"; diff "$work/window.trace" "$work/replay.trace" | head; fi
finish
