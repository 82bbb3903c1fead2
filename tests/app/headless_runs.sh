#!/usr/bin/env bash
# Drives the real game headless through its command line: launches on one data folder,
# input scripts that click through the screens, screenshots, scene dumps and bad input.
# Usage: tests/app/headless_runs.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

# run NAME DATA_DIR [SCRIPT_TEXT] [more options...]: a headless run of 2.4 s of game time.
# Its trace is $work/NAME.trace, its log $work/NAME.log, its status $work/NAME.status.
run() {
    local name=$1 data=$2 script=${3:-}
    shift 3 2>/dev/null || shift $#
    local input=()
    if [[ -n "$script" ]]; then
        printf '%s\n' "$script" >"$work/$name.script"
        input=(--input "$work/$name.script")
    fi
    play "$name" --frames 150 --dt 0.016 --seed 7 --data-dir "$data" \
        --trace "$work/$name.trace" "${input[@]}" "$@"
}

# The game state manager's events of a trace, without the frame numbers.
states() { grep -o 'GameStateManager\.[A-Za-z]* *[A-Za-z]*' "$work/$1.trace" | sed 's/GameStateManager\.//; s/ *$//'; }

expect_states() {  # NAME WHAT EXPECTED_LINES...
    local name=$1 what=$2
    shift 2
    local want got
    want=$(printf '%s\n' "$@")
    got=$(states "$name")
    if [[ "$(status "$name")" != 0 ]]; then
        fail "$what" "exit status $(status "$name"): $(tail -3 "$work/$name.log")"
    elif [[ "$got" == "$want" ]]; then
        pass "$what"
    else
        fail "$what" "expected:
$want
got:
$got"
    fi
}

# --- launches on one data folder: the privacy gate until it is accepted, then the menu ---
data="$work/launches"
run first "$data"
expect_states first "a first launch opens the privacy screen and exits no run" "OnSwitchMenu PrivacyPolicy"

run accept "$data" "1.0 click Accept Button"
expect_states accept "clicking accept leaves the privacy screen for the main menu" \
    "OnSwitchMenu PrivacyPolicy" "OnSwitchMenu Start" "OnGameExit"

run third "$data"
expect_states third "after accepting, a launch goes to the main menu and exits once" \
    "OnSwitchMenu Start" "OnGameExit"

# --- a script from the privacy gate into a run ---
# Clicks come at least 0.6 s after the last screen switch, when the overlay lets touches through.
run play "$work/play" "# accept, open level select, start the shown level
1.0 click Accept Button
1.8 click Play Button
2.6 click Level Play Button" --frames 200
expect_states play "accept, level select and play start a run" \
    "OnSwitchMenu PrivacyPolicy" "OnSwitchMenu Start" "OnGameExit" "OnSwitchMenu LevelSelect" \
    "OnSwitchMenu InGame" "OnGameStart"

# A click lands wherever the pointer really is: right after a switch the overlay takes it.
run early "$work/early" "0.3 click Accept Button"
expect_states early "a click during the overlay after a screen switch reaches nothing" \
    "OnSwitchMenu PrivacyPolicy"

# The input surface and the keys act like a player's touches, overlay and all; space does
# nothing while no run is on screen.
run keys "$work/keys" "1.0 click Accept Button
1.8 click Play Button
2.5 key space
2.6 click Level Play Button
3.4 down
3.6 up
3.8 key space
4.0 key escape
4.2 key escape" --frames 300
holds=$(grep -c 'InputManager.OnHold' "$work/keys.trace")
taps=$(grep -c 'InputManager.OnInput' "$work/keys.trace")
pauses=$(grep -o 'TimePauser\.On[A-Za-z]*' "$work/keys.trace" | tr '\n' ' ')
if [[ $holds == 2 && $taps == 2 && $pauses == "TimePauser.OnPause TimePauser.OnUnpause " ]]; then
    pass "down, up and space touch the input surface; escape pauses and resumes"
else
    fail "down, up and space touch the input surface; escape pauses and resumes" \
        "holds $holds, taps $taps, pause events: $pauses"
fi

run unknown "$work/unknown" "1.0 click No Such Button
1.1 click Accept Button"
if grep -q "No Such Button" "$work/unknown.log" && [[ $(states unknown | tail -1) == OnGameExit ]]; then
    pass "an unknown object name is logged and the script goes on"
else
    fail "an unknown object name is logged and the script goes on" "$(cat "$work/unknown.log")"
fi

# The privacy screen's link opens the address from the configuration file; headless, the
# game only notes it.
run link "$work/link" "1.0 click Privacy Link Button"
if grep -q "^Opening https://.*privacy" "$work/link.log"; then
    pass "the privacy link opens the configured policy address"
else
    fail "the privacy link opens the configured policy address" "$(cat "$work/link.log")"
fi

# --- what a run leaves behind ---
run shot "$work/shot" "" --screenshot "$work/shot.png" --dump-scene "$work/shot.dump"
size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24])) if d[:8]==b'\x89PNG\r\n\x1a\n' else print('not a png')" "$work/shot.png" 2>/dev/null)
if [[ "$size" == "1080 1920" ]]; then pass "a headless screenshot is a 1080x1920 PNG"; else fail "a headless screenshot is a 1080x1920 PNG" "$size"; fi
if grep -q "^    Accept Button  \[active\]" "$work/shot.dump" &&
    grep -q "Privacy Policy Screen  \[active\]  Screen(shown)" "$work/shot.dump"; then
    pass "the scene dump lists the tree with active flags and shown screens"
else
    fail "the scene dump lists the tree with active flags and shown screens" "$(head -20 "$work/shot.dump")"
fi

# --- bad input ---
play badopt --frames 1 --no-such-option
expect_exit "a bad option prints the usage and exits 2" badopt 2 "Usage"

printf '1.0 click Accept Button\n# fine so far\n2.0 jump\n' >"$work/bad.script"
play badline --frames 10 --data-dir "$work/bad" --input "$work/bad.script"
expect_exit "a bad input-script line exits 2 naming its line" badline 2 "line 3"
check "a bad input-script line prints no usage" '! grep -q "Usage" "$work/badline.log"'

printf '1.0 jump\0over\n' >"$work/nul.script"
play nul --frames 10 --data-dir "$work/bad" --input "$work/nul.script"
check "a NUL in a script line is shown escaped, not cut off" \
    'grep -qF "unknown action '"'"'jump\\x00over'"'"'" "$work/nul.log"'

# A click is a finger on its spot: a button of a hidden screen is skipped, not pressed through.
run hidden "$work/hidden" "1.0 click Accept Button
2.0 click End Menu Button"
if grep -q "'End Menu Button' is not clickable" "$work/hidden.log" && ! states hidden | grep -q LevelSelect; then
    pass "a click on a hidden screen's button is logged and presses nothing"
else
    fail "a click on a hidden screen's button is logged and presses nothing" "$(cat "$work/hidden.log"; states hidden)"
fi

# --- the command line cannot hurt the saved state, and fails before the run ---
data="$work/guard"
run guardseed "$data" "1.0 click Accept Button"
saved_before=$(sqlite3 "$data/save.db" "select key from entries order by key" 2>&1)
mkdir -p "$work/a folder"
touch "$work/a file"
# A second name of the save: the same file, no path in common.
ln "$data/save.db" "$work/save link"
bad_runs=(
    "--trace $work/save link|would overwrite the saved state"
    "--screenshot $work/save link|would overwrite the saved state"
    "--dump-scene $work/save link|would overwrite the saved state"
    "--trace $data/save.db|would overwrite the saved state"
    "--dump-scene $data/save.db|would overwrite the saved state"
    "--screenshot $data/../guard/save.db-wal|would overwrite the saved state"
    "--trace $work/a folder|is a folder"
    "--screenshot $work/no such folder/shot.png|cannot be written"
    "--data-dir $work/a file|is a file, not a folder"
    "--data-dir $work/a file/data|lies under the file"
    "--input $work/a folder|is a folder"
)
for entry in "${bad_runs[@]}"; do
    args=${entry%%|*} want=${entry#*|}
    option=${args%% *} value=${args#* }
    extra=(--data-dir "$data")
    [[ $option == --data-dir ]] && extra=()
    play bad --frames 5 "${extra[@]}" "$option" "$value"
    expect_exit "$option $value exits 2 at once: $want" bad 2 "$want"
done
if [[ "$(sqlite3 "$data/save.db" "select key from entries order by key" 2>&1)" == "$saved_before" ]]; then
    pass "the refused runs left the saved state as it was"
else
    fail "the refused runs left the saved state as it was"
fi
# A refused launch makes nothing: not even the data folder it was to use.
for refused in "--trace|$work/a folder" "--input|$work/a folder" "--input|$work/bad.script" "--dt|0x1p-4"; do
    rm -rf "$work/never made"
    play refused --frames 5 --data-dir "$work/never made/data" "${refused%%|*}" "${refused#*|}"
    check "a launch refused for ${refused%%|*} ${refused#*|} makes no data folder" \
        '[[ $(status refused) == 2 && ! -e "$work/never made" ]]'
done

# An output is a new file renamed into place: another name of the file it replaces keeps
# the old contents.
echo "someone else's" >"$work/shared"
ln "$work/shared" "$work/shared link"
run newfile "$work/newfile" "" --dump-scene "$work/shared link"
check "a scene dump over a hard link replaces the name, not the file it shares" \
    '[[ $(status newfile) == 0 && "$(cat "$work/shared")" == "someone else'"'"'s" ]] && grep -q "Accept Button" "$work/shared link"'
check "the saved state outlived every output named through its second name" \
    '[[ "$(sqlite3 "$data/save.db" "select key from entries order by key" 2>&1)" == "$saved_before" ]]'

# A write that fails is a failed run, not an empty file and success.
if [[ -w /dev/full ]]; then
    for option in --trace --screenshot --dump-scene; do
        play full --frames 5 --data-dir "$work/full" "$option" /dev/full
        expect_exit "$option /dev/full fails the run, saying why" full 1 "No space left on device"
    done
else
    echo "skip writing to /dev/full: this system has none"
fi

game_path=$(readlink -f "$game")
(cd "$work" && "$game_path" --frames 1 --trace --headless >"$work/dashes.log" 2>&1)
status=$?
if [[ $status == 2 && ! -e "$work/--headless" ]]; then
    pass "an option never takes the next option as its value"
else
    fail "an option never takes the next option as its value" "status $status"
fi

# --- one copy per data folder; SIGTERM and SIGINT quit cleanly ---
for signal in TERM INT; do
    data="$work/copies-$signal"
    "$game" --headless --frames 100000000 --dt 0.016 --data-dir "$data" \
        --trace "$work/first-$signal.trace" >"$work/first-$signal.log" 2>&1 &
    first=$!
    # Until its first frame is saved: a busy machine may take a while to get there, and a
    # signal before that finds nothing to write yet.
    for _ in $(seq 400); do
        [[ -s "$data/save.db" ]] &&
            [[ $(sqlite3 "$data/save.db" "select count(*) from entries where key = 'FirstAppOpen'" 2>/dev/null) == 1 ]] &&
            break
        sleep 0.05
    done
    play second --frames 5 --data-dir "$data"
    expect_exit "a second copy on one data folder exits 1 ($signal run)" second 1 "another copy"
    kill -"$signal" "$first"
    wait "$first"
    status=$?
    if [[ $status == 0 ]] && grep -q "GameStateManager.OnSwitchMenu PrivacyPolicy" "$work/first-$signal.trace" &&
        [[ $(sqlite3 "$data/save.db" "select count(*) from entries where key = 'FirstAppOpen'") == 1 ]]; then
        pass "SIG$signal ends a headless run with its trace and saved state written"
    else
        fail "SIG$signal ends a headless run with its trace and saved state written" "status $status: $(cat "$work/first-$signal.log")"
    fi
done

# --- a broken data file stops the launch, naming the file, the field and the fault ---
mkdir -p "$work/broken/levels"
cp "$assets"/levels/*.json "$work/broken/levels/"
sed -i 's/"playerMoveSpd": [0-9.]*/"playerMoveSpd": 1e12/' "$work/broken/levels/snake.json"
link_assets "$work/broken/assets" levels "$work/broken/levels"
NEBULA_ASSETS="$work/broken/assets" play broken --frames 5 --data-dir "$work/broken/data" \
    --trace "$work/broken.trace"
expect_exit "a level out of range stops the launch with status 3 and its file, field and fault" \
    broken 3 "snake.json: playerMoveSpd: is 1e12, should be 0.01 to 5"
check "a level out of range stops the launch before any screen" '! grep -q OnSwitchMenu "$work/broken.trace"'

# Art is data too: numbers the rasteriser cannot take stop the launch before it draws.
mkdir -p "$work/badart/sprites"
cp "$assets"/sprites/* "$work/badart/sprites/"
printf '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e38 1e38"><circle r="1e38"/></svg>' \
    >"$work/badart/sprites/asteroid_a.svg"
link_assets "$work/badart/assets" sprites "$work/badart/sprites"
NEBULA_ASSETS="$work/badart/assets" play badart --frames 5 --data-dir "$work/badart/data" \
    --screenshot "$work/badart.png"
expect_exit "art out of range stops the launch with status 3, naming its file and field" badart 3 \
    "sprites/asteroid_a.svg: svg.viewBox: holds 1e38, should hold numbers from -10000 to 10000"

# A configured address that is not http or https stops the launch like any broken data file.
mkdir -p "$work/badlink/config"
sed 's|"https://[^"]*privacy"|"file:///etc/passwd"|' "$assets/config/config.json" >"$work/badlink/config/config.json"
link_assets "$work/badlink/assets" config "$work/badlink/config"
NEBULA_ASSETS="$work/badlink/assets" play badlink --frames 5 --data-dir "$work/badlink/data"
expect_exit "a configured link that is not http or https stops the launch with status 3" badlink 3 \
    "config.json: links.privacyPolicy: \"file:///etc/passwd\" is not an http or https address"

finish
