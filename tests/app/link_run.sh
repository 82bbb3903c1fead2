#!/usr/bin/env bash
# The link buttons in a window, as a player meets them: no stand-in of the game's own, only an
# xdg-open first on PATH that writes down the address it was given. "Read the Policy" on the
# first screen, then "Rate" in the rate prompt; the game must go on to its last frame, open
# both addresses and keep the rating's shards and flag in the saved state. On the way, the
# options' second page turns reduced motion on: its label and its saved key must say so.
# Needs SDL's offscreen video driver (or Xvfb's xvfb-run); skips, saying so, without either.
# Usage: tests/app/link_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"
export SDL_AUDIODRIVER=dummy
# SDL's offscreen driver loads the system's EGL (Mesa) and unloads it again at the end, and
# LeakSanitizer then reports Mesa's own leftovers with no library left to name or suppress.
# The game's own memory is leak-checked by every headless run; here what counts is the link.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# How the game gets a window here: SDL's offscreen driver, else an X server of Xvfb's.
window=()
for candidate in offscreen xvfb; do
    if [[ $candidate == offscreen ]]; then
        window=(env SDL_VIDEODRIVER=offscreen)
    elif command -v xvfb-run >/dev/null; then
        window=(env SDL_VIDEODRIVER=x11 xvfb-run -a)
    else
        window=()
        break
    fi
    "${window[@]}" "$game" --frames 2 --data-dir "$work/probe" >"$work/probe.log" 2>&1 && break
    window=()
done
if [[ ${#window[@]} == 0 ]]; then
    echo "SKIPPED the link buttons in a window: neither SDL's offscreen video driver nor xvfb-run works here"
    sed 's/^/     /' "$work/probe.log"
    exit 0
fi
echo "(in a window: ${window[*]})"

printf '%s\n' "1.0 click Privacy Link Button" "2.0 click Accept Button" \
    "3.0 click Settings Button" "3.5 click More Options Button" \
    "4.0 click Reduced Motion Toggle Button" "4.5 click More Options Back Button" \
    "5.0 click Options Rate Button" "6.0 click Rate Button" "7.0 click Play Button" >"$work/input.txt"
# 9 s at 60 frames a second; a game stuck on a link never gets there.
timeout -k 5 120 "${window[@]}" "$game" --frames 540 --dt 0.0166667 --seed 7 \
    --data-dir "$work/data" --input "$work/input.txt" --trace "$work/run.trace" \
    --dump-scene "$work/run.dump" >"$work/run.log" 2>&1
status=$?
if [[ $status == 0 ]]; then
    pass "the game runs to its last frame after both links and exits 0"
else
    fail "the game runs to its last frame after both links and exits 0" \
        "exit status $status (124: still running after 120 s)
$(tail -5 "$work/run.log")"
fi

# xdg-open runs on its own after the game's call: give it a moment to write.
for _ in $(seq 50); do
    [[ $(wc -l 2>/dev/null <"$work/opened.txt" || echo 0) -ge 2 ]] && break
    sleep 0.1
done
opened=$(cat "$work/opened.txt" 2>/dev/null)
want=$(sed -n 's/.*"\(privacyPolicy\|storePage\)": "\([^"]*\)".*/\2/p' "$assets/config/config.json")
if [[ -n "$want" && "$opened" == "$want" ]]; then
    pass "the system's browser is given the policy address, then the store page"
else
    fail "the system's browser is given the policy address, then the store page" "expected:
$want
got:
$opened"
fi

check "the click after the links still works: level select is shown" \
    'grep -q "Level Select Screen  \[active\]  Screen(shown)" "$work/run.dump"'
check "the rating's 50 shards and the Rated flag reach save.db" \
    '[[ "$(saved data Shard)" == 50 && "$(saved data Rated)" == 0 ]]'
# The toggle's caption is the label on the line under its button in the dump.
motion_label=$(grep -A1 "Reduced Motion Toggle Button  \[" "$work/run.dump" | sed -n 's/.* Label="\([^"]*\)".*/\1/p')
check "the second options page turns reduced motion on: the toggle reads ON, save.db holds 1" \
    '[[ "$motion_label" == ON && "$(saved data ReducedMotion)" == 1 && "$(saved data Music)" == "" ]]'

finish
