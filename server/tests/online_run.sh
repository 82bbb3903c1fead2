#!/usr/bin/env bash
# The game against its online service: a throwaway PostgreSQL, the API and a verifier, then the
# game's own client calls (nebula_tests' OnlineClientLive and OnlineGameServicesLive, given the
# server's address) and headless launches of the game with --server.
# Usage: server/tests/online_run.sh BUILD_DIR (with nebula-paws, nebula_tests and the service)
build=$(readlink -f "${1:?usage: $0 BUILD_DIR}")
source "$(dirname "$0")/../../tests/app/lib.sh" "$build/nebula-paws"
source "$(dirname "$0")/postgres.sh"
skip_without_service "$build"
chmod 755 "$work"
[[ -n ${KEEP:-} ]] && echo "work: $work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    pg_stop "$work/pg" immediate
    [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM  # so that a stopped test stops its database too
pg_start "$work/pg" || { fail "a throwaway PostgreSQL starts" "$(cat "$work/pg/"*.log)"; finish; exit; }

# A headless launch runs faster than the clock, so the run-time rule is given room here (the
# service's own test checks it); the limits too, for the many calls of one test account.
export NP_DATABASE=$pg_url NP_PEPPER=test-pepper-0123456789 NP_CORS_ORIGIN=http://page.test
export NP_TIME_TOLERANCE_SECONDS=100000 NP_ACCOUNT_CALLS_PER_MINUTE=100000
export NP_ADDRESS_CALLS_PER_MINUTE=1000000 NP_RUNS_PER_ACCOUNT_PER_MINUTE=100000

# start_server NAME [PORT]: sets $url.
start_server() {
    "$build/server/nebula-server" --listen "127.0.0.1:${2:-0}" >"$work/$1.out" 2>>"$work/$1.log" &
    pids+=($!)
    server_pid=$!
    for _ in $(seq 100); do grep -q '^listening on' "$work/$1.out" 2>/dev/null && break; sleep 0.1; done
    url=$(sed -n 's/^listening on //p' "$work/$1.out")
}
# The crash level ends a run in about 9 s on its own.
link_assets "$work/crash" levels "$here/data/crash/levels"
"$build/server/nebula-verifier" --assets "$assets" --assets "$work/crash" --name verifier >/dev/null 2>>"$work/verifier.log" &
pids+=($!)
start_server api
check "the server prints its address" '[[ $url == http://127.0.0.1:* ]]' || { finish; exit; }

NP_TEST_SERVER=$url "$build/nebula_tests" --gtest_brief=1 \
    --gtest_filter='OnlineClientLive.*:OnlineGameServicesLive.*' >"$work/gtest.log" 2>&1
rc=$?
check "the game's client against the real service (nebula_tests)" '[[ $rc == 0 ]]' ||
    tail -30 "$work/gtest.log"


# launch NAME DATA SCRIPT FRAMES [options]: the game on the crash level, online, headless.
# With run=exec, in the background, the game is the background job itself (to be killed).
launch() {
    local name=$1 data=$2 frames=$4
    printf '%s\n' "$3" >"$work/$name.script"
    shift 4
    ${run:-} env NEBULA_ASSETS="$work/crash" "$game" --headless --frames "$frames" --dt 0.0166667 \
        --data-dir "$work/$data" --input "$work/$name.script" --server "$url" "$@" \
        >"$work/$name.log" 2>&1
}
outbox() { sqlite3 "$work/$1/save.db" "SELECT count(*) FROM online_outbox"; }
value() { sqlite3 "$work/$1/save.db" "SELECT value FROM online_values WHERE key = '$2'"; }

# A first launch makes the device's account and keeps a token for the next run.
launch first one "1.0 click Accept Button" 120 --server-wait 20
account=$(value one account.id)
check "a first launch makes an account silently and keeps a run token" \
    '[[ ${#account} == 32 && -n $(value one token) ]] && grep -q "device account is made" "$work/first.log"'
# Two runs (the second ends with the launch), sent before it quits.
launch played one "1.0 click Play Button
1.8 click Level Play Button
12.0 click Retry Button" 1200 --server-wait 20 --record "$work/played.nprp"
NEBULA_ASSETS="$work/crash" "$game" --headless --replay "$work/played.nprp" >"$work/played.replay.log" 2>&1
best=$(sed -n 's/^Run [0-9]*, Crash Course: score \([0-9]*\)$/\1/p' "$work/played.replay.log" | sort -n | tail -1)
check "the launch sent its runs and owes nothing (best $best)" '[[ $(outbox one) == 0 && $best -gt 0 ]]'
wait_no_pending 100
check "both runs are verified on the service" \
    '[[ $(sql "SELECT count(*) || status || max(claimed_score) FROM runs WHERE account_id = '"'$account'"' GROUP BY status") == "2verified$best" ]]'
board=$(curl -s "$url/v1/boards/Crash%20Course?period=all&top=10")
check "it is on the board, rank 1, with its score" \
    '[[ $(jq -r ".entries[0].rank, .entries[0].account, .entries[0].score" <<<"$board" | tr "\n" " ") == "1 $account $best " ]]'
curl -s -o "$work/board.nprp" "$url/v1/boards/Crash%20Course/entries/$account/replay"
NEBULA_ASSETS="$work/crash" "$game" --headless --replay "$work/board.nprp" >"$work/board.log" 2>&1
check "its replay, downloaded from the board, plays to that score" \
    'grep -q "^Run [0-9]*, Crash Course: score $best$" "$work/board.log"'
check "its achievements reached the account" \
    '[[ $(sql "SELECT count(*) FROM achievements WHERE account_id = '"'$account'"'") -gt 0 &&
        $(sql "SELECT count(*) FROM achievements WHERE account_id = '"'$account'"'") == \
        $(sqlite3 "$work/one/save.db" "SELECT count(*) FROM service_achievements") ]]'
secret=$(value one account.secret)
check "the secret is in no log line, the game's or the service's" \
    '[[ ${#secret} == 64 ]] && ! grep -qF "$secret" "$work"/*.log'

# kill -9 of the game at random moments, and of the service (connections refused until it is
# back): every result a launch committed to its outbox arrives exactly once. Three devices,
# each with its account (made by a first launch), play eight rounds of launches of ten runs.
port=${url##*:}
devices=(d1 d2 d3)
for d in "${devices[@]}"; do launch "setup-$d" "$d" "1.0 click Accept Button" 120 --server-wait 20; done
committed() {  # every run the devices' outboxes hold now, once per line
    for d in "${devices[@]}"; do
        sqlite3 "$work/$d/save.db" "SELECT client_id FROM online_outbox WHERE kind = 0" 2>/dev/null
    done >>"$work/committed"
}
: >"$work/committed"
RANDOM=$$
# Ten runs, each retried from its end.
runs_script=$(printf '1.0 click Play Button\n1.8 click Level Play Button\n'
    for i in $(seq 9); do printf '%s click Retry Button\n' "$(awk -v i="$i" 'BEGIN { print 1.8 + 9.8 * i }')"; done)
for round in $(seq 8); do
    # Odd rounds play with the service down from the start (every result waits), even ones
    # lose it at a random moment.
    if ((round % 2 == 1)); then kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null; fi
    for d in "${devices[@]}"; do
        run=exec launch "round-$round-$d" "$d" "$runs_script" 7000 --server-wait 5 &
        eval "game_$d=\$!"
    done
    # A headless launch plays its ten runs in about half a second.
    sleep "0.$((RANDOM % 40 + 5))"
    if ((round % 2 == 0)); then kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null; fi
    sleep "0.$((RANDOM % 40 + 5))"
    for d in "${devices[@]}"; do eval "kill -9 \$game_$d; wait \$game_$d" 2>/dev/null; done
    committed
    start_server "api-$round" "$port"
done
check "the service came back on its port after each kill" '[[ $url == *":$port" ]]'
cat "$work"/round-*.log | sed -n 's/^Online: run \([0-9a-f]*\) of .*/\1/p' | sort -u >"$work/queued"
# Then each device once more, long enough to send what it still owes.
for d in "${devices[@]}"; do launch "last-$d" "$d" "" 30 --server-wait 30; committed; done
sort -u "$work/committed" -o "$work/committed"
owed=$(($(for d in "${devices[@]}"; do outbox "$d"; done | paste -sd+)))
check "nothing is owed in the end" '[[ $owed == 0 ]]'
ids=$(for d in "${devices[@]}"; do printf "'%s'," "$(value "$d" account.id)"; done)
ids=${ids%,}
check "each device kept one account through the kills" \
    '[[ $(sql "SELECT count(*) FROM accounts WHERE id IN ($ids)") == ${#devices[@]} ]]'
sql "SELECT client_id, count(*) FROM runs WHERE account_id IN ($ids) GROUP BY client_id" | sort >"$work/arrived"
# A run is queued and committed in one frame: a kill before that frame's commit loses it
# with the frame's other changes, as it does the run itself. So a queued run that did not
# arrive must be the last one its launch queued, and never seen in an outbox.
queued=$(wc -l <"$work/queued")
for log in "$work"/round-*.log; do
    sed -n 's/^Online: run \([0-9a-f]*\) of .*/\1/p' "$log" | tail -1
done | sort -u >"$work/last-queued"
lost=$(join -v1 <(sort -u "$work/committed" "$work/queued") <(cut -d"|" -f1 "$work/arrived"))
unknown=$(join -v1 <(cut -d"|" -f1 "$work/arrived") "$work/queued")
explained=$(join -v1 <(printf '%s\n' $lost | grep . | sort) <(join -v1 "$work/last-queued" "$work/committed"))
check "every run committed arrived ($queued queued, $(sort -u "$work/committed" | grep -c .) waiting at a kill, $(grep -c . <<<"$lost") lost by a kill in the frame that queued it)" \
    '[[ $queued -gt 0 && -z $explained ]]'
check "each exactly once, and none that was never queued" '! grep -qv "|1$" "$work/arrived" && [[ -z $unknown ]]'
wait_no_pending 600
check "... each verified by one verdict" \
    '[[ $(sql "SELECT count(*) FROM runs WHERE account_id IN ($ids) AND (status <> '"'verified'"' OR verdicts <> 1)") == 0 ]]'
achieved=$(($(for d in "${devices[@]}"; do sqlite3 "$work/$d/save.db" "SELECT count(*) FROM service_achievements"; done | paste -sd+)))
check "every achievement unlocked on the devices reached their accounts ($achieved)" \
    '[[ $achieved -gt 0 && $(sql "SELECT count(*) FROM achievements WHERE account_id IN ($ids)") == "$achieved" ]]'

finish
