#!/usr/bin/env bash
# Recording and playing back: launches recorded with --record replay with --replay to the same
# scores, the same event trace and the same recording again, also on a saved state that is no
# longer fresh; the runs kept in the saved state come out with --export-runs and replay too; a
# recording made on other data, or a damaged one, is refused with status 2.
# Usage: tests/app/record_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

# The crash level costs every life in about 9 s: each run ends on its own.
link_assets "$work/assets" levels "$here/data/crash/levels"

# record NAME SCRIPT FRAMES [options]: a launch on the shared data folder, recorded.
record() {
    local name=$1 frames=$3
    printf '%s\n' "$2" >"$work/$name.script"
    shift 3
    NEBULA_ASSETS="$work/assets" play "$name" --frames "$frames" --dt 0.0166667 \
        --data-dir "$work/data" --input "$work/$name.script" --trace "$work/$name.trace" \
        --record "$work/$name.nprp" "$@"
}
# replay NAME FILE: plays FILE back headless; its trace, recording and output under NAME.
replay() {
    NEBULA_ASSETS="$work/assets" play "$1" --replay "$2" --trace "$work/$1.trace" \
        --record "$work/$1.nprp"
}
# query SQL: what the shared data folder's saved state answers.
query() { sqlite3 "$work/data/save.db" "$1"; }

# Two runs in one launch: the first ends, Retry starts the second, which ends and goes back to
# the menu; a revive paid for neither. The seed comes from the clock: the recording keeps it.
record first "1.0 click Accept Button
2.0 click Play Button
2.8 click Level Play Button
12.0 click Retry Button
22.0 click End Menu Button" 1440
expect_exit "the recorded launch exits 0" first 0
replay first.replay "$work/first.nprp"
expect_exit "its replay exits 0" first.replay 0
check "the replay gives the same event trace" 'cmp -s "$work/first.trace" "$work/first.replay.trace"'
check "the replay records the same launch again" 'cmp -s "$work/first.nprp" "$work/first.replay.nprp"'
score=$(saved data Score)
check "the replay prints the last run's score, the stored one" \
    'grep -qx "Score $score" "$work/first.replay.log" && [[ $score -gt 0 ]]'
check "the replay prints both runs" '[[ $(grep -c "^Run [12], Crash Course: score" "$work/first.replay.log") == 2 ]]'
bytes=$(stat -c %s "$work/first.nprp")
check "the recording is small ($bytes bytes for 24 s)" '[[ $bytes -lt 4096 ]]'

# A second launch on the saved state the first left (policy accepted, scores kept), with a
# pause and a pause-menu round trip: the replay starts from that saved state, not a fresh one.
record second "1.0 click Play Button
1.8 click Level Play Button
4.0 key escape
5.0 key escape
6.0 click Pause Button
6.5 click Pause Menu Button
7.0 click Menu No Button
7.5 click Resume Button
8.0 key space
9.0 down
9.4 up" 900 --seed 11
replay second.replay "$work/second.nprp"
check "a launch on a used saved state replays to the same trace" \
    '[[ $(status second.replay) == 0 ]] && cmp -s "$work/second.trace" "$work/second.replay.trace"'
check "its replay records the same launch again" 'cmp -s "$work/second.nprp" "$work/second.replay.nprp"'
check "replaying left the player's saved state alone" \
    '[[ $(query "select count(*) from runs") == 3 ]]'

# The saved state keeps each run with its launch up to the run's end.
NEBULA_ASSETS="$work/assets" "$game" --data-dir "$work/data" --export-runs "$work/runs" \
    >"$work/export.out" 2>&1
check "--export-runs writes the three runs" '[[ $? == 0 && $(ls "$work/runs" | wc -l) == 3 ]]'
for file in "$work"/runs/*.nprp; do
    want=$(basename "$file" .nprp | sed 's/.*-//')
    replay exported "$file"
    check "the kept run $(basename "$file") replays to its score" \
        '[[ $(status exported) == 0 ]] && grep -qx "Score $want" "$work/exported.log"'
done
check "the table of runs is the only new table beside the entries" \
    '[[ $(query "select group_concat(name) from (select name from sqlite_master where type = '\''table'\'' and name not like '\''service_%'\'' order by name)") == "entries,runs" ]]'

# A whole level played by the bot's replay, a tap at a time: recorded and replayed, the same.
header() { sed -n "s/^# $1 //p" "$2" | head -1; }
bot=$here/replays/tent.txt
mkdir -p "$work/tent/levels"
printf '["%s"]\n' "$(header level "$bot")" >"$work/tent/levels/levels.json"
ln -s "$assets/levels/tent.json" "$work/tent/levels/tent.json"
link_assets "$work/tent/assets" levels "$work/tent/levels"
NEBULA_ASSETS="$work/tent/assets" play tent --frames "$(header frames "$bot")" --dt 0.0166667 \
    --seed "$(header seed "$bot")" --data-dir "$work/tent/data" --input "$bot" \
    --trace "$work/tent.trace" --record "$work/tent.nprp"
NEBULA_ASSETS="$work/tent/assets" play tent.replay --replay "$work/tent.nprp" \
    --trace "$work/tent.replay.trace"
check "the bot's Tent line, recorded, replays to the same trace (level end included)" \
    '[[ $(status tent.replay) == 0 ]] && cmp -s "$work/tent.trace" "$work/tent.replay.trace" && grep -q OnLevelEndTriggerHit "$work/tent.replay.trace"'

# Refused: another level file (data hash), a later format version, a damaged file.
mkdir -p "$work/other/levels"
cp "$here"/data/crash/levels/* "$work/other/levels/"
sed -i 's/"scrollSpd": *\([0-9.]*\)/"scrollSpd": 1\1/' "$work/other/levels/crash_course.json"
link_assets "$work/other/assets" levels "$work/other/levels"
NEBULA_ASSETS="$work/other/assets" play other --replay "$work/first.nprp"
expect_exit "a recording made on other data is refused with status 2" other 2 \
    "recorded on other game data"
{ printf 'NPRP\002'; tail -c +6 "$work/first.nprp"; } >"$work/later.nprp"
replay later "$work/later.nprp"
expect_exit "a later format version is refused with status 2" later 2 \
    "format version 2 is not this game"
head -c 40 "$work/first.nprp" >"$work/cut.nprp"
replay cut "$work/cut.nprp"
expect_exit "a cut recording is refused with status 2, saying where" cut 2 \
    "the file ends inside .*(at byte"

# A launch on a tall phone with a notch: its buttons sit elsewhere than on the reference, so
# the recording keeps the screen's shape and the replay, on the reference size, lays its screens
# out on it again. The touches are aimed at the buttons as they sit there: without the shape
# they would miss (Play and Level Play sit lower on the tall screen).
mv "$work/data" "$work/data-before-tall"
record tall "1.0 click Accept Button
2.0 click Play Button
2.8 click Level Play Button
12.0 click End Menu Button" 900 --size 1170x2532 --safe-area 141,0,102,0
check "a launch on a tall phone exits 0" '[[ $(status tall) == 0 ]]'
check "its run starts and ends" '[[ $(grep -c "GameStateManager.OnGameStart" "$work/tall.trace") == 1 ]]'
replay tall.replay "$work/tall.nprp"
check "its replay on the reference size gives the same trace" \
    '[[ $(status tall.replay) == 0 ]] && cmp -s "$work/tall.trace" "$work/tall.replay.trace"'
check "and records the same launch, shape and all" 'cmp -s "$work/tall.nprp" "$work/tall.replay.nprp"'

if [[ $failed -gt 0 ]]; then for out in "$work"/*.log "$work"/*.out; do echo "== $out"; tail -5 "$out"; done; fi
finish
