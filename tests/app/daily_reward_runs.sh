#!/usr/bin/env bash
# The daily reward across launches on one data folder, each on the date --today gives: a
# claim on the first day, a refusal later that day and a new claim on the next day. The
# balance is read from the saved state the game leaves on disk.
# Usage: tests/app/daily_reward_runs.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"
data="$work/data"

# launch NAME DATE SCRIPT_TEXT: a headless run of 4 s of game time on the shared data folder.
launch() {
    printf '%s\n' "$3" >"$work/$1.script"
    play "$1" --frames 250 --dt 0.016 --seed 7 --data-dir "$data" --today "$2" \
        --input "$work/$1.script" --trace "$work/$1.trace"
}

# expect_claims NAME WHAT EXPECTED_BALANCE EXPECTED_DAY_LINE EXPECTED_CLAIMS
expect_claims() {
    local name=$1 what=$2 balance day claims got_day got_claims
    balance=$(saved data Shard)
    got_day=$(grep -xE 'same|not same' "$work/$name.log" | tr '\n' ' ')
    got_claims=$(grep -c 'DailyRewardsPopup.OnClaim$' "$work/$name.trace")
    day=$4 claims=$5
    if [[ "$(status "$name")" != 0 ]]; then
        fail "$what" "exit status $(status "$name"): $(tail -3 "$work/$name.log")"
    elif [[ "$balance" == "$3" && "$got_day" == "$day" && "$got_claims" == "$claims" ]]; then
        pass "$what"
    else
        fail "$what" "balance '$balance' (want $3), day lines '$got_day' (want '$day'), claims $got_claims (want $claims)"
    fi
}

launch first 2025-12-24 "1.0 click Accept Button
1.8 click Gift Button
2.6 click Daily Claim Button"
expect_claims first "a first launch claims the daily reward" 50 "" 1

# While today's reward is taken the popup has no claim button; the click finds nothing.
launch again 2025-12-24 "1.0 click Gift Button
1.8 click Daily Claim Button
2.6 click Daily Close Button"
expect_claims again "a later launch on the same date is refused" 50 "same " 0
if grep -q "no active UI object named 'Daily Claim Button'" "$work/again.log"; then
    pass "the refusal shows no claim button"
else
    fail "the refusal shows no claim button" "$(tail -5 "$work/again.log")"
fi

first_day=$(saved data LastDate)
launch next 2025-12-25 "1.0 click Gift Button
1.8 click Daily Claim Button"
expect_claims next "a launch on the next date claims again" 100 "not same " 1
# The text is the device's short date, which depends on its region: only a change is certain.
next_day=$(saved data LastDate)
if [[ -n "$first_day" && -n "$next_day" && "$first_day" != "$next_day" ]]; then
    pass "the next date is kept as the day of the last check"
else
    fail "the next date is kept as the day of the last check" "'$first_day', then '$next_day'"
fi

play bad --frames 1 --data-dir "$work/bad" --today 2025-02-30
expect_exit "a date that does not exist prints the usage and exits 2" bad 2 "Usage" "2025-02-30"

finish
