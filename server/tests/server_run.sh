#!/usr/bin/env bash
# The online service against a throwaway PostgreSQL of its own: every call's main path, the
# bad inputs (each a clear error that changes nothing), real replays made by the game verified
# or rejected, kill -9 of the API and verifiers at random moments (no accepted run lost, none
# verified twice), a database restart, and board reads from a streaming standby.
# Usage: server/tests/server_run.sh BUILD_DIR (with nebula-paws, nebula-server, nebula-verifier)
build=$(readlink -f "${1:?usage: $0 BUILD_DIR}")
source "$(dirname "$0")/../../tests/app/lib.sh" "$build/nebula-paws"
source "$(dirname "$0")/postgres.sh"
skip_without_service "$build"
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    pg_stop "$work/standby" immediate
    pg_stop "$work/pg" immediate
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM  # so that a stopped test stops its database too
pg_start "$work/pg" || { fail "a throwaway PostgreSQL starts" "$(cat "$work/pg/"*.log)"; finish; exit; }

# The crash level ends a run in about 9 s: the data the verifier accepts.
link_assets "$work/assets" levels "$here/data/crash/levels"
export NP_DATABASE=$pg_url NP_PEPPER=test-pepper-0123456789 NP_CORS_ORIGIN=http://page.test
export NP_TIME_TOLERANCE_SECONDS=2 NP_ACCOUNT_CALLS_PER_MINUTE=30

# start_server NAME [options]: sets $url.
start_server() {
    local name=$1; shift
    "$build/server/nebula-server" --listen 127.0.0.1:0 "$@" >"$work/$name.out" 2>>"$work/$name.log" &
    pids+=($!)
    server_pid=$!
    for _ in $(seq 100); do grep -q '^listening on' "$work/$name.out" 2>/dev/null && break; sleep 0.1; done
    url=$(sed -n 's/^listening on //p' "$work/$name.out")
}
start_verifier() {
    "$build/server/nebula-verifier" --assets "$work/assets" --name "$1" >/dev/null 2>>"$work/$1.log" &
    pids+=($!)
    verifier_pid=$!
}
# call METHOD PATH [BODY] [ACCOUNT]: sets $status and $body (ACCOUNT: "id:secret").
call() {
    local args=(-s -o "$work/body" -w '%{http_code}' -X "$1" "$url$2")
    [[ $1 == POST || $1 == PUT ]] && args+=(-H 'Content-Type: application/json' --data-binary "${3:-}")
    [[ -n ${4:-} ]] && args+=(-H "Authorization: Bearer $4")
    status=$(curl "${args[@]}")
    body=$(tr -d '\0' <"$work/body")
}
field() { jq -r "$1" <<<"$body"; }
new_account() { call POST /v1/accounts; echo "$(field .id):$(field .secret)"; }
token() { call POST /v1/runs/token "" "$1"; field .token; }
# record NAME SEED ASSETS: a launch that plays one run of the first level, recorded.
record() {
    printf '1.0 click Accept Button\n2.0 click Play Button\n2.8 click Level Play Button\n' >"$work/play.script"
    rm -rf "$work/data-$1"
    NEBULA_ASSETS=$3 "$game" --headless --frames 900 --dt 0.0166667 --seed "$2" --data-dir "$work/data-$1" \
        --input "$work/play.script" --record "$work/$1.nprp" >/dev/null 2>&1
    NEBULA_ASSETS=$3 "$game" --headless --replay "$work/$1.nprp" 2>&1 | sed -n 's/^Run 1, \(.*\): score \(.*\)$/\1\t\2/p' >"$work/$1.run"
}
# submission FILE LEVEL SCORE TOKEN CLIENT_ID [SEED] [DATA_VERSION]: the JSON of a submission.
submission() {
    local hash
    hash=$(od -An -tx1 -j5 -N8 "$1" | tr -d ' \n' | sed 's/\(..\)/\1 /g' | awk '{for(i=NF;i>0;i--) printf "%s",$i}')
    jq -cn --arg level "$2" --argjson score "$3" --arg token "$4" --arg client "$5" \
        --argjson seed "${6:-7}" --arg version "${7:-$hash}" --rawfile replay <(base64 -w0 "$1") \
        '{client_id: $client, level: $level, seed: $seed, data_version: $version, replay: $replay, token: $token, score: $score}'
}
wait_run() {  # wait_run ID ACCOUNT: until it is no longer pending (20 s at most)
    for _ in $(seq 200); do call GET "/v1/runs/$1" "" "$2"; [[ $(field .status) != pending ]] && return; sleep 0.1; done
}

start_server api
check "the server prints its address" '[[ $url == http://127.0.0.1:* ]]' || { finish; exit; }
start_verifier verifier-1

# Accounts and names.
call POST /v1/accounts
alice="$(field .id):$(field .secret)"
check "an account is made: 201, an id and a 256-bit secret" \
    '[[ $status == 201 && $(field .secret | tr -d "\n" | wc -c) == 64 ]]'
check "only a hash of the secret is stored" \
    '[[ $(sql "select count(*) from accounts where encode(secret_hash, '"'hex'"') like '"'%${alice#*:}%'"'") == 0 ]]'
call PUT /v1/accounts/me/name '{"name":"Zoe\u0301 Cat"}' "$alice"
check "a name is stored composed (NFC)" '[[ $status == 200 && $(field .name) == "Zoé Cat" ]]'
call PUT /v1/accounts/me/name '{"name":"ab\u200bcd"}' "$alice"
check "an invisible character in a name: 400 with the reason" '[[ $status == 400 && $(field .error) == *invisible* ]]'
check "... and the stored name stays" '[[ $(sql "select name from accounts") == "Zoé Cat" ]]'
call PUT /v1/accounts/me/name '{"name":"Zed"}' "${alice%%:*}:$(printf '0%.0s' {1..64})"
check "a wrong secret: 401" '[[ $status == 401 && $(field .error) == *secret* ]]'
call GET /v1/achievements
check "no credentials: 401" '[[ $status == 401 ]]'

# Bad bodies change nothing.
before=$(sql "select count(*) from achievements")
for bad in '{"id":"first","progress":10' '{"id":"first","progress":"10"}' '{"id":"first","progress":10,"x":1}' \
    '["first",10]' '{"id":"first"}'; do
    call POST /v1/achievements "$bad" "$alice"
    check "a bad body $bad: 400 with a reason" '[[ $status == 400 && -n $(field .error) ]]'
done
printf '{"id":"%s","progress":1}' "$(head -c 2000000 /dev/zero | tr '\0' a)" >"$work/big.json"
call POST /v1/achievements @"$work/big.json" "$alice"
check "an oversized body: 413 with a reason" '[[ $status == 413 && $(field .error) == *large* ]]'
check "... and none of them stored anything" '[[ $(sql "select count(*) from achievements") == "$before" ]]'

# Achievements and the cloud save.
call POST /v1/achievements '{"id":"first_run","progress":40}' "$alice"
call POST /v1/achievements '{"id":"first_run","progress":25}' "$alice"
check "achievement progress only grows" '[[ $(field .progress) == 40 ]]'
call GET /v1/achievements "" "$alice"
check "achievements are listed" '[[ $(jq -c .achievements <<<"$body") == "[{\"id\":\"first_run\",\"progress\":40}]" ]]'
call GET /v1/save "" "$alice"
check "no save yet: 404" '[[ $status == 404 ]]'
call PUT /v1/save '{"version":0,"data":"shards=3"}' "$alice"
check "the first save: version 1" '[[ $status == 200 && $(field .version) == 1 ]]'
call PUT /v1/save '{"version":0,"data":"shards=1"}' "$alice"
check "a save from a stale version: 409 with the stored version and data" \
    '[[ $status == 409 && $(field .version) == 1 && $(field .data) == shards=3 ]]'
call PUT /v1/save '{"version":1,"data":"shards=5"}' "$alice"
call GET /v1/save "" "$alice"
check "a save from the current version is kept" '[[ $(field .version) == 2 && $(field .data) == shards=5 ]]'

# Real runs made by the game.
record crash 7 "$work/assets"
record star 1 "$assets"
IFS=$'\t' read -r level score <"$work/crash.run"
check "the game recorded a run to submit ($level, $score)" '[[ -n $level && $score -gt 0 ]]'
good_token=$(token "$alice")
late_token=$(token "$alice")
other_token=$(token "$alice")
fast_token=$(token "$alice")
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$fast_token" fast-1)" "$alice"
fast=$(field .id)
sleep 10  # longer than the run lasts in the game, less the tolerance
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$good_token" good-1)" "$alice"
check "a run is taken: 202, pending" '[[ $status == 202 && $(field .status) == pending ]]'
good=$(field .id)
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$((score + 1))" "$late_token" tampered-1)" "$alice"
tampered=$(field .id)
IFS=$'\t' read -r star_level star_score <"$work/star.run"
call POST /v1/runs "$(submission "$work/star.nprp" "$star_level" "$star_score" "$other_token" other-data-1 1)" "$alice"
other=$(field .id)
wait_run "$good" "$alice"
check "the real run is verified" '[[ $(field .status) == verified ]]'
wait_run "$tampered" "$alice"
check "a tampered score is rejected with the replayed score" '[[ $(field .status) == rejected && $(field .reason) == *"scores $score"* ]]'
wait_run "$other" "$alice"
check "a run on other game data is rejected" '[[ $(field .status) == rejected && $(field .reason) == *"not one this server accepts"* ]]'
wait_run "$fast" "$alice"
check "a run that lasted longer than the time since its token is rejected" \
    '[[ $(field .status) == rejected && $(field .reason) == *"longer in the game"* ]]'
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$good_token" good-1)" "$alice"
check "the same client_id again: 200 with the first's state" '[[ $status == 200 && $(field .id) == "$good" && $(field .status) == verified ]]'

t=$(token "$alice")
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" used-token)" "$alice"
runs_before=$(sql "select count(*) from runs")
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" used-token-2)" "$alice"
check "a used token: 403" '[[ $status == 403 && $(field .error) == *token* ]]'
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$(printf 'f%.0s' {1..64})" forged)" "$alice"
check "a forged token: 403" '[[ $status == 403 ]]'
sql "update run_tokens set issued_at = now() - interval '2 days' where not used" >/dev/null
t=$(token "$alice"); sql "update run_tokens set issued_at = now() - interval '25 hours' where not used" >/dev/null
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" expired)" "$alice"
check "an expired token: 403" '[[ $status == 403 ]]'
t=$(token "$alice")
head -c 40 "$work/crash.nprp" >"$work/cut.nprp"
call POST /v1/runs "$(submission "$work/cut.nprp" "$level" "$score" "$t" cut)" "$alice"
check "a replay that does not parse: 400 with the reason" '[[ $status == 400 && $(field .error) == *"does not parse"* ]]'
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" wrong-seed 8)" "$alice"
check "a replay of another seed than submitted: 400" '[[ $status == 400 && $(field .error) == *seed* ]]'
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" wrong-version 7 0123456789abcdef)" "$alice"
check "a replay of another data version than submitted: 400" '[[ $status == 400 && $(field .error) == *"data version"* ]]'
check "... and none of them made a run" '[[ $(sql "select count(*) from runs") == "$runs_before" ]]'
call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" right-at-last)" "$alice"
check "the token those bad submissions carried is still good" '[[ $status == 202 ]]'

# Boards.
bob=$(new_account)
call GET "/v1/boards/$(jq -rn --arg l "$level" '$l|@uri')?period=all&top=10"
check "the board shows the verified run, rank 1, named" \
    '[[ $status == 200 && $(field ".entries[0].rank") == 1 && $(field ".entries[0].name") == "Zoé Cat" && $(field ".entries[0].score") == "$score" ]]'
call GET "/v1/boards/$(jq -rn --arg l "$level" '$l|@uri')?period=week&around=me" "" "$alice"
check "the week's board has it too, with my rank" '[[ $(field .me.rank) == 1 && $(field ".entries|length") == 1 ]]'
call GET "/v1/boards/$(jq -rn --arg l "$level" '$l|@uri')/entries/${alice%%:*}/replay"
cmp -s "$work/body" "$work/crash.nprp"
check "the best run's replay downloads byte for byte" '[[ $status == 200 ]] && cmp -s "$work/body" "$work/crash.nprp"'
call GET "/v1/boards/x?period=month"
check "a bad period: 400" '[[ $status == 400 ]]'

# Around me on a board with ties: of equal scores the earlier is placed first, ties share a
# rank, and the nearest records on each side are the ones shown.
around=()
for _ in 1 2 3 4 5 6; do around+=("$(new_account)"); done
i=0
for points in 5000 200 200 200 100 50; do
    sql "insert into scores select 'Ties', 'all', '${around[$i]%%:*}', $points, min(id), now() - interval '1 hour' + interval '1 second' * $i from runs" >/dev/null
    i=$((i + 1))
done
ids() { jq -r '[.entries[] | "\(.rank):\(.account)"] | join(" ")' <<<"$body"; }
for a in 0 1 2 3 4 5; do ties_id[$a]=${around[$a]%%:*}; done
call GET "/v1/boards/Ties?around=me&top=5" "" "${around[2]}"
check "around me: two above, me, two below, ties placed by time and ranked as one" \
    '[[ $(ids) == "1:${ties_id[0]} 2:${ties_id[1]} 2:${ties_id[2]} 2:${ties_id[3]} 5:${ties_id[4]}" && $(field .me.rank) == 2 ]]'
call GET "/v1/boards/Ties?around=me&top=4" "" "${around[5]}"
check "around the last: the records above it, as many as the half above holds" \
    '[[ $(ids) == "2:${ties_id[3]} 5:${ties_id[4]} 6:${ties_id[5]}" && $(field .me.rank) == 6 ]]'
sql "delete from scores where level = 'Ties'" >/dev/null

# Cross-origin: the configured origin only.
cors=$(curl -s -o /dev/null -D - -X OPTIONS -H 'Origin: http://page.test' "$url/v1/runs" | tr -d '\r')
check "the browser build's origin may call" '[[ $cors == *"Access-Control-Allow-Origin: http://page.test"* ]]'
cors=$(curl -s -o /dev/null -w '%{http_code}' -D "$work/h" -X OPTIONS -H 'Origin: http://evil.test' "$url/v1/runs")
check "another origin may not" '[[ $cors == 403 ]] && ! grep -qi allow-origin "$work/h"'

# Floods: one account's calls past NP_ACCOUNT_CALLS_PER_MINUTE in a minute are refused.
# The limit counts calls per calendar minute, so the flood starts early in a minute and falls
# in one (across a minute's turn the count starts again and fewer would be refused).
second=$((10#$(date +%S)))
((second > 40)) && sleep $((61 - second))
flood=0
for _ in $(seq 40); do call POST /v1/runs/token "" "$bob"; [[ $status == 429 ]] && flood=$((flood + 1)); done
check "a flood of calls by one account gets 429 with a reason ($flood of 40)" '[[ $flood -ge 10 && $(field .error) == *"too many"* ]]'
check "... and the refused calls made no token" '[[ $(sql "select count(*) from run_tokens where account_id = '"'${bob%%:*}'"'") == $((40 - flood)) ]]'

# Nothing secret in the logs.
check "no secret, token or replay in a log line" \
    '! grep -qF -e "${alice#*:}" -e "$good_token" -e "$(base64 -w0 "$work/crash.nprp" | head -c 40)" "$work"/*.log'

# Delete the account: everything goes.
call DELETE /v1/accounts/me "" "$alice"
check "an account is deleted: 204" '[[ $status == 204 ]]'
check "... with its runs, scores, achievements, save and tokens" \
    '[[ $(sql "select (select count(*) from runs) + (select count(*) from scores) + (select count(*) from achievements) + (select count(*) from saves) + (select count(*) from run_tokens where account_id = '"'${alice%%:*}'"') + (select coalesce(sum(n),0) from score_counts)") == 0 ]]'

source "$(dirname "$0")/server_faults.sh"
finish
