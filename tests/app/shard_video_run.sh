#!/usr/bin/env bash
# Shards for a video, headless: the main menu's video button shows the video card, which
# finishes after its countdown and grows the balance by the video's shards; with --ads the
# answer comes at once, and a skipped video grants nothing.
# Usage: tests/app/shard_video_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"

cat >"$work/input.txt" <<'SCRIPT'
1.0 click Accept Button
2.0 click Shard Video Button
SCRIPT

# run NAME FRAMES [options...]: 1/60 s frames; trace, dump and log under NAME.
run() {
    local name=$1 frames=$2
    shift 2
    play "$name" --frames "$frames" --dt 0.0166667 --seed 7 --data-dir "$work/$name" \
        --input "$work/input.txt" --trace "$work/$name.trace" --dump-scene "$work/$name.dump" "$@"
}
balance() { grep -o 'Shard Count  \[active\].*Label="[0-9]*"' "$work/$1.dump" | grep -o '"[0-9]*"' | tr -d '"'; }
raised() { grep -c " APICaller\.$2\( \|$\)" "$work/$1.trace"; }

# The card is up 3 s after the click (5 s countdown) and gone 5.5 s after it.
run card_up 300
check "the video button shows the card above the menu" \
    'grep -q "Video Card Screen  \[active\]  Screen(shown)" "$work/card_up.dump"'
check "no shards while the video plays" '[[ "$(balance card_up)" == 0 ]]'

run card 450
expect_exit "the run exits 0" card 0
check "the card is gone after its countdown" \
    'grep -q "Video Card Screen  \[active\]  Screen(hidden)" "$work/card.dump"'
check "the finished video adds 15 shards" \
    '[[ $(raised card OnAdForShardAd) == 1 ]] && grep -q "APICaller.OnAdForShardAdAmount 15$" "$work/card.trace"'
check "the balance on the menu shows the 15 shards" '[[ "$(balance card)" == 15 ]]'

run finished 150 --ads finished
check "--ads finished grants the shards at once" '[[ "$(balance finished)" == 15 ]]'

run skipped 450 --ads skipped
check "--ads skipped asks for a video and grants nothing" \
    '[[ $(raised skipped OnWatchAd) == 1 && $(raised skipped OnAdForShardAd) == 0 && "$(balance skipped)" == 0 ]]'

finish
