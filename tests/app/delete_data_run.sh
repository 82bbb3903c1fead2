#!/usr/bin/env bash
# Deleting all data from the options, as a player does it: a launch that earns some state,
# then a launch that deletes it. The game must end on the privacy screen, and the saved state
# on disk must hold only what the game rebuilds for a first launch.
# Usage: tests/app/delete_data_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"
data="$work/data"

launch() {  # NAME FRAMES SCRIPT_TEXT
    printf '%s\n' "$3" >"$work/$1.script"
    play "$1" --frames "$2" --dt 0.016 --seed 7 --data-dir "$data" --today 2025-12-24 \
        --input "$work/$1.script" --trace "$work/$1.trace" --dump-scene "$work/$1.dump"
}
keys() { sqlite3 "$data/save.db" "SELECT key || '=' || coalesce(int_value, text_value) FROM entries ORDER BY key"; }
# What the local game services keep of the player: unlocked achievements and board bests.
service_rows() { sqlite3 "$data/save.db" "SELECT (SELECT COUNT(*) FROM service_achievements) + (SELECT COUNT(*) FROM service_scores)"; }

# Shards from the daily reward, music off, a run left through the pause box's question, and
# Escape on the main menu, which quits: the click after it must find no game.
launch earn 800 "1.0 click Accept Button
1.8 click Gift Button
2.6 click Daily Claim Button
3.4 click Settings Button
4.2 click Music Toggle Button
5.0 click Options Done Button
5.8 click Play Button
6.6 click Level Play Button
7.4 click Pause Button
8.0 click Pause Menu Button
8.6 click Menu Yes Button
9.4 key escape
10.2 click Play Button"
before=$(keys)
services_before=$(service_rows)
if [[ "$(status earn)" == 0 ]] && grep -qx 'Shard=50' <<<"$before" &&
    grep -qx 'Music=0' <<<"$before" && grep -qx 'AcceptedPolicy=0' <<<"$before"; then
    pass "a first launch leaves shards, settings and the accepted policy"
else
    fail "a first launch leaves shards, settings and the accepted policy" "$before"
fi
pauses=$(grep -o 'TimePauser\.On[A-Za-z]*' "$work/earn.trace" | tr '\n' ' ')
exits=$(grep -c 'GameStateManager.OnGameExit' "$work/earn.trace")
if [[ "$pauses" == "TimePauser.OnPause " && $exits == 2 ]]; then
    pass "leaving a paused run for the menu asks first and never unpauses"
else
    fail "leaving a paused run for the menu asks first and never unpauses" "pause events '$pauses', exits $exits"
fi
# One level select: the way into the run; the click after the escape found the game gone.
if [[ $(grep -c 'OnSwitchMenu LevelSelect' "$work/earn.trace") == 1 ]]; then
    pass "escape on the main menu quits with the saved state written"
else
    fail "escape on the main menu quits with the saved state written" "$(tail -5 "$work/earn.trace")"
fi

# Cancel first: nothing may change. Then delete for real.
launch delete 400 "1.0 click Settings Button
1.8 click Delete Data Button
2.6 click Delete Cancel Button
3.4 click Delete Data Button
4.2 click Delete Confirm Button"
after=$(keys)
services_after=$(service_rows)
if [[ $services_before -gt 0 && $services_after == 0 ]]; then
    pass "the delete also empties the game services' achievements and scores"
else
    fail "the delete also empties the game services' achievements and scores" \
        "rows before $services_before, after $services_after"
fi
last_menu=$(grep -o 'OnSwitchMenu [A-Za-z]*' "$work/delete.trace" | tail -1)
if [[ "$(status delete)" == 0 && "$last_menu" == "OnSwitchMenu PrivacyPolicy" ]] &&
    grep -q "Privacy Policy Screen  \[active\]  Screen(shown)" "$work/delete.dump" &&
    ! grep -q "Options Screen  \[active\]  Screen(shown)" "$work/delete.dump"; then
    pass "a confirmed delete closes the options and ends on the privacy screen"
else
    fail "a confirmed delete closes the options and ends on the privacy screen" \
        "status $(status delete), last switch '$last_menu'"
fi

# What the game rebuilds must be what a first launch on an empty folder leaves (the first-open
# flag, the first level's unlock and its count...), less the day of the daily-reward check,
# which is made only at launch. Nothing of the deleted state may survive.
launch_fresh() {
    play fresh --frames 100 --dt 0.016 --seed 7 --data-dir "$work/fresh" --today 2025-12-24
    sqlite3 "$work/fresh/save.db" \
        "SELECT key || '=' || coalesce(int_value, text_value) FROM entries WHERE key <> 'LastDate' ORDER BY key"
}
fresh=$(launch_fresh)
if grep -qx 'FirstAppOpen=0' <<<"$after" && [[ "$after" == "$fresh" ]]; then
    pass "the saved state holds only the rebuilt defaults"
else
    fail "the saved state holds only the rebuilt defaults" "after the delete:
$after
a first launch:
$fresh"
fi

# The next launch starts over at the privacy screen.
launch relaunch 100 ""
if [[ "$(grep -o 'OnSwitchMenu [A-Za-z]*' "$work/relaunch.trace")" == "OnSwitchMenu PrivacyPolicy" ]]; then
    pass "the next launch opens the privacy screen"
else
    fail "the next launch opens the privacy screen" "$(grep OnSwitchMenu "$work/relaunch.trace")"
fi

finish
