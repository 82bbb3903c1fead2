#!/usr/bin/env bash
# An achievement, headless: the first run (after the launch sign-in) unlocks "First Step",
# whose banner waits while the run is on and shows once it is left; back on the main menu the
# achievements screen lists it as unlocked. Offline the player never signs in, and the screen shows it locked.
# Usage: tests/app/achievement_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

# Signed in about 3 s after launch; the run starts after that.
cat >"$work/input.txt" <<'SCRIPT'
1.0 click Accept Button
3.5 click Play Button
4.3 click Level Play Button
6.0 key escape
6.4 click Pause Menu Button
6.8 click Menu Yes Button
7.6 click Achievements Button
SCRIPT

# run NAME FRAMES [OPTION...]: 1/60 s frames on the data folder NAME; dump and log under NAME.
run() {
    local name=$1 frames=$2
    shift 2
    play "$name" --frames "$frames" --dt 0.0166667 --seed 7 --data-dir "$work/$name" \
        --input "$work/input.txt" --dump-scene "$work/$name.dump" "$@"
}
# The row of the achievements screen that shows "First Step", and its status.
row_status() {
    grep -A3 'Title  \[active\]  RectTransform Label="First Step"' "$work/$1.dump" |
        grep -o 'Status  \[active\]  RectTransform Label="[^"]*"' | sed 's/.*Label="//; s/"$//'
}

run toast 300
check "the banner waits while the run is on" \
    'grep -q "Unlock Toast Screen  \[active\]  Screen(hidden)" "$work/toast.dump" &&
     grep -q "In Game Screen  \[active\]  Screen(shown)" "$work/toast.dump"'
run left 440
check "the banner is up once the run is left" \
    'grep -q "Unlock Toast Screen  \[active\]  Screen(shown)" "$work/left.dump" &&
     grep -q "Unlock Title  \[active\]  RectTransform Label=\"First Step\"" "$work/left.dump" &&
     grep -q "Start Screen  \[active\]  Screen(shown)" "$work/left.dump"'

run online 580
expect_exit "the run exits 0" online 0
check "the log says the player signed in and the achievement went out" \
    'grep -qx "Connected" "$work/online.log" && grep -qx "Achievement Unlocks" "$work/online.log"'
check "the achievements screen is open" \
    'grep -q "Achievements Screen  \[active\]  Screen(shown)" "$work/online.dump"'
check "it lists First Step as unlocked" '[[ "$(row_status online)" == Unlocked* ]]'
check "it counts one of thirty" \
    'grep -q "Summary  \[active\]  RectTransform Label=\"1 of 30 unlocked\"" "$work/online.dump"'

run offline 580 --services offline
check "offline nothing is reported" '! grep -qx "Achievement Unlocks" "$work/offline.log"'
check "offline it stays locked" '[[ "$(row_status offline)" == Locked ]]'

finish
