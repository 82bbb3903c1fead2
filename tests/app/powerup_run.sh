#!/usr/bin/env bash
# Buys each power-up in the shop, goes back to the menu and in again, and plays the next run
# on a level of its own, with shards passing just out of the cat's normal reach: the run shows
# the life-support shield on the cat, counts its score faster and picks the shards up. A run
# without power-ups, and the run after the bought one, show none of it.
# Usage: tests/app/powerup_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

link_assets "$work/assets" levels "$here/data/powerups/levels"

# launch NAME DATA SCRIPT_TEXT: a launch that starts the run at 6.6 s and plays 6 s of it.
launch() {
    printf '%s\n' "$3" >"$work/$1.input"
    NEBULA_ASSETS="$work/assets" play "$1" --frames 756 --dt 0.0166667 --seed 7 \
        --data-dir "$work/$2" --input "$work/$1.input" --trace "$work/$1.trace" \
        --dump-scene "$work/$1.dump"
}
shield() { grep -m1 "^ *LifeSupport  \[" "$work/$1.dump"; }
pickups() { grep -c " Collectible.OnCollect Shard" "$work/$1.trace"; }

plain='1.0 click Play Button
6.6 click Level Play Button'
# Back to the menu and in again before playing: what was bought waits for the run.
shopping='1.0 click Play Button
1.8 click Power Up Button
2.2 click Power Up 1 Button
2.6 click Purchase Button
3.0 click Power Up 2 Button
3.4 click Purchase Button
3.8 click Power Up 3 Button
4.2 click Purchase Button
4.6 click Shop Close Button
5.0 click Level Back Button
5.8 click Play Button
6.6 click Level Play Button'

launch accept data '1.0 click Accept Button'
seen_first_run "$work/data"  # a new player's extra rock would take the shield
cp -r "$work/data" "$work/bare"
sqlite3 "$work/data/save.db" "insert or replace into entries values ('Shard', 150, NULL)"

launch without bare "$plain"
launch with data "$shopping"
expect_exit "the launch without power-ups exits 0" without 0
expect_exit "the launch with them exits 0" with 0
check "three power-ups are bought" '[[ $(grep -c " PowerUpPopup.OnPurchase$" "$work/with.trace") == 3 ]]'
check "the purchases took 150 shards before the run added its pickups" \
    '[[ $(saved data Shard) == $(pickups with) ]]'
check "without power-ups the cat has no shield" 'shield without | grep -q "SpriteRenderer(off)"'
check "with life support the cat wears its shield" \
    'shield with | grep -q "SpriteRenderer=sprites/life_support.svg"'
check "without the magnetic field the shards pass out of reach" '[[ $(pickups without) == 0 ]]'
check "with the magnetic field the shards are picked up" '[[ $(pickups with) -gt 0 ]]'
# Points for time alone: the score label less the pickups' points (one each).
base=$(label without Score)
boosted=$(( $(label with Score) - $(pickups with) ))
check "the booster counts the score about 1.5 times as fast ($base, then $boosted)" \
    '[[ $base -gt 0 && $((boosted * 100)) -ge $((base * 140)) && $((boosted * 100)) -le $((base * 170)) ]]'

# The next launch finds the left-over power-ups gone, and its run is a plain one again.
launch after data "$plain"
check "the run after has no power-up" \
    'shield after | grep -q "SpriteRenderer(off)" && [[ $(label after Score) == "$base" ]]'
check "no power-up is held any more" \
    '[[ -z $(sqlite3 "$work/data/save.db" "select key from entries where key like '"'"'PowerUp_%'"'"'") ]]'

if [[ $failed -gt 0 ]]; then for out in "$work"/*.log; do tail -5 "$out"; done; fi
finish
