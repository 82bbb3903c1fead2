#!/usr/bin/env bash
# The online service's figures (the README's scaling section), on this machine only: a
# throwaway PostgreSQL, one API process (then four on one port), the load generator on
# loopback. Bounded: about two minutes. Usage: server/bench.sh [BUILD_DIR] (default: build-bench, built here in Release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build-bench}")
if [[ -z ${1:-} ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=OFF >/dev/null
    cmake --build "$build" -j"$(bash "$root/tools/build-jobs.sh")" --target nebula-paws nebula-server nebula-server-load
fi
source "$root/server/tests/postgres.sh"
pg_available || { echo "skipped: PostgreSQL 15 is not installed (server/install-deps.sh)"; exit 0; }
work=$(mktemp -d)
chmod 755 "$work"
trap 'kill $(jobs -p) 2>/dev/null; pg_stop "$work/pg" immediate; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
pg_start "$work/pg"
game=$build/nebula-paws load=$build/server/nebula-server-load

echo "== verification (one core; the CPU of the child process that plays each replay)"
# About a minute: the Star level played to its end by the bot's replay.
NEBULA_ASSETS=$root/assets "$game" --headless --frames 4300 --dt 0.0166667 --seed 1 --data-dir "$work/d1" \
    --input "$root/tests/app/replays/star.txt" --record "$work/one.nprp" >/dev/null 2>&1
"$load" --verify "$work/one.nprp" --assets "$root/assets" --count 20
# Five minutes of play: the crash level (every life gone in about 9 s) retried every 10 s.
mkdir -p "$work/crash"
for entry in "$root"/assets/*; do [[ $(basename "$entry") == levels ]] || ln -s "$entry" "$work/crash/"; done
ln -s "$root/tests/app/data/crash/levels" "$work/crash/levels"
{ printf '1.0 click Accept Button\n2.0 click Play Button\n2.8 click Level Play Button\n'
  for t in $(seq 13 10 293); do echo "$t.0 click Retry Button"; done; } >"$work/five.script"
NEBULA_ASSETS=$work/crash "$game" --headless --frames 18000 --dt 0.0166667 --seed 3 --data-dir "$work/d5" \
    --input "$work/five.script" --record "$work/five.nprp" >/dev/null 2>&1
"$load" --verify "$work/five.nprp" --assets "$work/crash" --count 10

echo "== boards"
export NP_DATABASE=$pg_url NP_PEPPER=bench-pepper-0123456789
# start_api NAME LISTEN: one more API process (a thread per client it serves at once); sets
# $url and adds its id to $api_pids.
api_pids=
start_api() {
    "$build/server/nebula-server" --listen "$2" --threads 1100 --connections 32 \
        --address-calls-per-minute 100000000 >"$work/$1.out" 2>/dev/null &
    api_pids+=${api_pids:+,}$!
    for _ in $(seq 100); do grep -q '^listening on' "$work/$1.out" 2>/dev/null && break; sleep 0.1; done
    url=$(sed -n 's/^listening on //p' "$work/$1.out")
}
start_api server 127.0.0.1:0
account=$(curl -s -X POST -d '' "$url/v1/accounts" | jq -r '"\(.id):\(.secret)"')
id=${account%%:*}
# A million players on one board, all sharing the one real account's secret hash; scores
# spread over 0..99999. Loaded in bulk, the rank counts are made once at the end instead of by
# the trigger row by row.
start=$SECONDS
sql "ALTER TABLE scores DISABLE TRIGGER scores_counted;
     INSERT INTO runs (account_id, client_id, level, seed, data_version, replay, claimed_score, token_issued_at, status)
     VALUES ('$id', 'bench', 'Bench', 0, '0', '', 50000, now(), 'verified');
     INSERT INTO accounts (id, secret_hash, name)
         SELECT md5(i::text), (SELECT secret_hash FROM accounts WHERE id = '$id'), 'Player ' || i
         FROM generate_series(1, 999999) i;
     INSERT INTO scores (level, period, account_id, score, run_id, achieved_at)
         SELECT 'Bench', 'all', id, CASE WHEN id = '$id' THEN 50000 ELSE (random() * 99999)::bigint END,
                (SELECT min(id) FROM runs), now() - random() * interval '30 days'
         FROM accounts;
     INSERT INTO score_counts SELECT level, period, score, count(*) FROM scores GROUP BY 1, 2, 3;
     INSERT INTO score_block_counts SELECT level, period, score >> 10, count(*) FROM scores GROUP BY 1, 2, 3;
     ALTER TABLE scores ENABLE TRIGGER scores_counted;
     ANALYZE;" >/dev/null
echo "a board of $(sql "SELECT count(*) FROM scores WHERE level = 'Bench'") records filled in $((SECONDS - start)) s"
for clients in 100 1000; do
    "$load" --boards "$url" --level Bench --clients "$clients" --seconds 5 --server-pids "$api_pids" || true
done
"$load" --boards "$url" --path "/v1/boards/Bench?around=me&top=1" --auth "$account" --clients 10 --seconds 5 \
    --server-pids "$api_pids" || true
echo "rank in SQL alone (board_rank, 2000 lookups of random scores, timed one by one in the database):"
sql "CREATE FUNCTION pg_temp.rank_ms(n int) RETURNS SETOF double precision AS \$\$
     DECLARE t timestamptz; r bigint;
     BEGIN
         FOR i IN 1..n LOOP
             t := clock_timestamp();
             r := board_rank('Bench', 'all', (random() * 99999)::bigint);
             RETURN NEXT extract(epoch FROM clock_timestamp() - t) * 1000;
         END LOOP;
     END \$\$ LANGUAGE plpgsql;
     SELECT format('mean %s ms, p50 %s ms, p99 %s ms', round(avg(ms)::numeric, 3),
                   round((percentile_cont(0.5) WITHIN GROUP (ORDER BY ms))::numeric, 3),
                   round((percentile_cont(0.99) WITHIN GROUP (ORDER BY ms))::numeric, 3))
     FROM pg_temp.rank_ms(2000) ms"
# The service keeps nothing between calls, so on one machine it scales by processes: cpp-httplib
# listens with SO_REUSEPORT, and the kernel spreads the connections over every process on the
# port.
for i in 2 3 4; do start_api "server-$i" "${url#http://}"; done
echo "four API processes on one port:"
"$load" --boards "$url" --level Bench --clients 1000 --seconds 5 --server-pids "$api_pids" || true
echo "machine load meanwhile: $(cut -d' ' -f1-3 /proc/loadavg)"
