#!/usr/bin/env bash
# The game against its online service: a throwaway PostgreSQL, the API and a verifier, then the
# game's own client calls (nebula_tests' OnlineClientLive and OnlineGameServicesLive, given the
# server's address) and headless launches of the game with --server.
# Usage: server/tests/online_run.sh BUILD_DIR (with nebula-paws, nebula_tests and the service)
build=$(readlink -f "${1:?usage: $0 BUILD_DIR}")
source "$(dirname "$0")/../../tests/app/lib.sh" "$build/nebula-paws"
source "$(dirname "$0")/postgres.sh"
if [[ ! -x $build/server/nebula-server ]]; then
    echo "skipped: the online service was not built (its libraries are missing)"; exit 0
fi
if ! pg_available; then
    echo "skipped: PostgreSQL 15 is not installed (server/install-deps.sh)"; exit 0
fi
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    pg_stop "$work/pg" immediate
    rm -rf "$work"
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
"$build/server/nebula-verifier" --assets "$assets" --name verifier >/dev/null 2>>"$work/verifier.log" &
pids+=($!)
start_server api
check "the server prints its address" '[[ $url == http://127.0.0.1:* ]]' || { finish; exit; }
sql() { as_pg "$pg_bin/psql" -h 127.0.0.1 -p "$pg_port" -U postgres -qtAc "$1" nebula; }

NP_TEST_SERVER=$url "$build/nebula_tests" --gtest_brief=1 \
    --gtest_filter='OnlineClientLive.*:OnlineGameServicesLive.*' >"$work/gtest.log" 2>&1
rc=$?
check "the game's client against the real service (nebula_tests)" '[[ $rc == 0 ]]' ||
    tail -30 "$work/gtest.log"

finish
