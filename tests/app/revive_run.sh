#!/usr/bin/env bash
# A run to its end on a level of its own that soon costs every life, a revive paid with shards,
# a second end: the end screen first asks "Continue?" with both revives, after the revive it
# asks "Try again?" without them, and its score label shows the stored score.
# Usage: tests/app/revive_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

link_assets "$work/assets" levels "$here/data/crash/levels"

# launch NAME FRAMES [OPTION...]: one launch on the data folder NAME with the script below.
launch() {
    NEBULA_ASSETS="$work/assets" play "$1" --frames "$2" --dt 0.0166667 --seed 7 \
        --data-dir "$work/$1" --input "$work/input.txt" --trace "$work/$1.trace" \
        --dump-scene "$work/$1.dump" "${@:3}"
}
line() { grep -m1 "^ *$2  \[" "$work/$1.dump"; }

# A first launch accepts the policy; the player then holds 35 shards, a revive costs 30.
printf '1.0 click Accept Button\n' >"$work/input.txt"
launch data 100
sqlite3 "$work/data/save.db" "insert or replace into entries values ('Shard', 35, NULL)"
cp -r "$work/data" "$work/first"
cp -r "$work/data" "$work/both"

# Every life is gone about 9 s in; the revive is bought at 10 s.
cat >"$work/input.txt" <<'SCRIPT'
1.0 click Play Button
1.8 click Level Play Button
10.0 click Revive Shard Button
SCRIPT
launch first 580  # stops on the first end screen
expect_exit "the first launch up to the first end exits 0" first 0
check "the first end asks to continue" '[[ $(label first "Continue Text") == "Continue?" ]]'
check "the first end offers the video revive" 'line first "Revive Video Button" | grep -q "\[active\]"'
check "the first end offers the shard revive, usable" \
    'line first "Revive Shard Button" | grep -q "\[active\]  RectTransform Image=ui/button_primary.svg Button"'
check "the first end shows the stored score" \
    '[[ -n $(label first "End Score") && $(label first "End Score") == $(saved first Score) ]]'

launch data 1500
ends=$(grep -c " GameStateManager.OnGameEnd$" "$work/data.trace")
revives=$(grep -c " GameStateManager.OnGameRevive$" "$work/data.trace")
expect_exit "the launch with the revive exits 0" data 0
check "the run ends, is revived once and ends again" '[[ $ends == 2 && $revives == 1 ]]'
check "the revive cost 30 of the 35 shards" '[[ $(saved data Shard) == 5 ]]'
check "the revive paid with shards is counted" '[[ $(saved data _Statistic_Total_ReviveShard) == 1 ]]'
check "the second end asks to try again" '[[ $(label data "Continue Text") == "Try again?" ]]'
check "the second end offers no revive" \
    'line data "Revive Video Button" | grep -q "\[inactive\]" && line data "Revive Shard Button" | grep -q "\[inactive\]"'
score=$(label data "End Score")
check "the end screen's score label is the stored score of the run" \
    '[[ -n $score && $score == $(saved data Score) && $score -gt 0 ]]'
check "the shard counter shows the balance" '[[ $(label data "Shard Count") == 5 ]]'

# Videos that answer at once, and both revives tapped in the same frame: the video, tapped
# first, revives the end; the shards stay.
cat >"$work/input.txt" <<'SCRIPT'
1.0 click Play Button
1.8 click Level Play Button
10.0 click Revive Video Button
10.0 click Revive Shard Button
SCRIPT
launch both 1500 --ads finished
revives=$(grep -c " GameStateManager.OnGameRevive$" "$work/both.trace")
check "both revives tapped in one frame revive the end once" '[[ $revives == 1 ]]'
check "the shards stay when the video revives" '[[ $(saved both Shard) == 35 ]]'
check "only the video revive is counted" \
    '[[ $(saved both _Statistic_Total_ReviveAd) == 1 && -z $(saved both _Statistic_Total_ReviveShard) ]]'

if [[ $failed -gt 0 ]]; then for out in "$work"/*.log; do tail -5 "$out"; done; grep -n "GameStateManager\|PlayerLives" "$work/data.trace" | head -30; fi
finish
