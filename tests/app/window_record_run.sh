#!/usr/bin/env bash
# A launch played in a real window (on Xvfb, a display in memory) with scripted input, at the
# display's pace and the measured time between frames, is recorded and replays headless to the
# same scores and the same event trace. Skipped with a message when Xvfb is missing
# (tools/install-deps.sh installs it).
# Usage: tests/app/window_record_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "skipped: no Xvfb (tools/install-deps.sh installs it)"
    exit 0
fi
link_assets "$work/assets" levels "$here/data/crash/levels"

cat >"$work/input.txt" <<'SCRIPT'
1.0 click Accept Button
2.0 click Play Button
2.8 click Level Play Button
4.0 down
4.4 up
5.0 key space
6.0 key escape
6.6 key escape
13.0 click Retry Button
14.5 down
15.0 up
SCRIPT
# About 17 s at 60 frames a second; a slower machine draws fewer frames and steps more per
# frame, which the recording has to hold just the same. The X11 and D-Bus libraries that SDL
# loads for a window keep a few allocations past exit, which are theirs to answer for.
ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 SDL_VIDEODRIVER=x11 NEBULA_ASSETS="$work/assets" xvfb-run -a -s "-screen 0 540x960x24" \
    "$game" --frames 1000 --data-dir "$work/data" --input "$work/input.txt" \
    --trace "$work/window.trace" --record "$work/window.nprp" >"$work/window.out" 2>&1
check "the windowed launch exits 0" '[[ $? == 0 ]]'
check "it played two runs" '[[ $(grep -c " GameStateManager.OnGameStart$" "$work/window.trace") == 2 ]]'

NEBULA_ASSETS="$work/assets" play replay --replay "$work/window.nprp" --trace "$work/replay.trace"
expect_exit "its recording replays headless, exit 0" replay 0
score=$(saved data Score)
check "to the window's score of the run that ended ($score)" \
    'grep -qx "Run 1, Crash Course: score $score" "$work/replay.log"'
check "with the window's event trace, step for step" 'cmp -s "$work/window.trace" "$work/replay.trace"'

if [[ $failed -gt 0 ]]; then tail -n 5 "$work/window.out" "$work/replay.log"; diff "$work/window.trace" "$work/replay.trace" | head; fi
finish
