#!/usr/bin/env bash
# Figures of the game's online provider under load: PLAYERS simulated players (a data folder
# and an account each) play RUNS headless launches of one run each through the real provider
# (the game with --server), against a throwaway PostgreSQL, one API process and VERIFIERS
# verifiers, loopback only. Prints how many runs were queued, arrived, verified, lost or sent
# twice, and the times. Not part of the test command: about a minute or two.
# Usage: server/tests/online_load.sh BUILD_DIR [PLAYERS [RUNS [VERIFIERS [JOBS]]]]
build=$(readlink -f "${1:?usage: $0 BUILD_DIR [PLAYERS [RUNS [VERIFIERS [JOBS]]]]}")
players=${2:-100} runs=${3:-10} verifiers=${4:-4} jobs=${5:-8}
source "$(dirname "$0")/../../tests/app/lib.sh" "$build/nebula-paws"
source "$(dirname "$0")/postgres.sh"
skip_without_service "$build"
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    pg_stop "$work/pg" immediate
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
pg_start "$work/pg" || { echo "PostgreSQL did not start"; exit 1; }

# A headless launch runs far faster than the clock: the run-time rule and the limits are
# given room (the service's own test checks them).
export NP_DATABASE=$pg_url NP_PEPPER=load-pepper-0123456789 NP_TIME_TOLERANCE_SECONDS=100000
export NP_ACCOUNT_CALLS_PER_MINUTE=100000 NP_ADDRESS_CALLS_PER_MINUTE=10000000
export NP_RUNS_PER_ACCOUNT_PER_MINUTE=100000
link_assets "$work/crash" levels "$here/data/crash/levels"
"$build/server/nebula-server" --listen 127.0.0.1:0 >"$work/api.out" 2>"$work/api.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^listening on' "$work/api.out" 2>/dev/null && break; sleep 0.1; done
url=$(sed -n 's/^listening on //p' "$work/api.out")
for v in $(seq "$verifiers"); do
    "$build/server/nebula-verifier" --assets "$work/crash" --name "v$v" >/dev/null 2>"$work/v$v.log" &
    pids+=($!)
done
sleep 1  # the schema

# One player: a first launch makes the account and keeps a token, then RUNS launches of one
# run each (the crash level ends it in about 9 s of the game's time).
export game work url runs
player() {
    local p=$1
    run_once() {
        NEBULA_ASSETS="$work/crash" "$game" --headless --frames "$1" --dt 0.0166667 \
            --data-dir "$work/p$p" --input "$work/$2" --server "$url" --server-wait 60 \
            >>"$work/p$p.log" 2>&1
    }
    run_once 120 accept.script
    for _ in $(seq "$runs"); do run_once 720 run.script; done
}
export -f player
printf '1.0 click Accept Button\n' >"$work/accept.script"
printf '1.0 click Play Button\n1.8 click Level Play Button\n' >"$work/run.script"

echo "$players players, $runs runs each, $verifiers verifiers, $jobs players at a time ($(nproc) cores; load: $(uptime | sed 's/.*load average: //'))"
start=$(date +%s.%N)
seq "$players" | xargs -P "$jobs" -I{} bash -c 'player {}'
played=$(date +%s.%N)
wait_no_pending 6000
done_at=$(date +%s.%N)

queued=$(cat "$work"/p*.log | grep -c '^Online: run .* waits to be sent')
local_runs=$(cat "$work"/p*.log | grep -c 'stays local')
owed=$(($(for p in $(seq "$players"); do sqlite3 "$work/p$p/save.db" "SELECT count(*) FROM online_outbox"; done | paste -sd+)))
arrived=$(sql "SELECT count(*) FROM runs")
distinct=$(sql "SELECT count(DISTINCT (account_id, client_id)) FROM runs")
verified=$(sql "SELECT count(*) FROM runs WHERE status = 'verified' AND verdicts = 1")
accounts=$(sql "SELECT count(*) FROM accounts")
lost=$(comm -23 <(cat "$work"/p*.log | sed -n 's/^Online: run \([0-9a-f]*\) of .*/\1/p' | sort -u) \
    <(sql "SELECT client_id FROM runs" | sort -u) | grep -c .)
# CPU seconds of a process and its reaped children (a verifier plays each replay in a child).
cpu() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15 + $16 + $17) / hz}' "/proc/$1/stat"; }
verifier_cpu=0
for pid in "${pids[@]:1}"; do verifier_cpu=$(awk -v a="$verifier_cpu" -v b="$(cpu "$pid")" 'BEGIN { print a + b }'); done
api_cpu=$(cpu "${pids[0]}")
printf 'accounts: %s\nruns queued by the game: %s (%s stayed local: no token)\n' "$accounts" "$queued" "$local_runs"
printf 'arrived: %s, distinct: %s, verified once each: %s, lost: %s, still owed: %s\n' \
    "$arrived" "$distinct" "$verified" "$lost" "$owed"
awk -v s="$start" -v p="$played" -v d="$done_at" -v n="$arrived" 'BEGIN {
    printf "played and sent in %.1f s (%.1f runs/s); all verified %.1f s later\n", p - s, n / (p - s), d - p }' 
awk -v a="$api_cpu" -v v="$verifier_cpu" -v n="$arrived" 'BEGIN {
    printf "CPU: API %s s, verifiers %s s (%.1f ms a run)\n", a, v, n ? 1000 * v / n : 0 }' 
[[ $queued == $((players * runs)) && $arrived == "$queued" && $distinct == "$arrived" &&
    $verified == "$arrived" && $lost == 0 && $owed == 0 ]]
