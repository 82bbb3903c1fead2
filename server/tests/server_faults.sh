# Sourced by server_run.sh, with its helpers: the faults a service meets in the field.

# kill -9 of the API and of the verifiers at random moments while players submit: every
# submission the API accepted (200 or 202) is there, each verified exactly once.
kill -9 "$verifier_pid" "$server_pid" 2>/dev/null
export NP_TIME_TOLERANCE_SECONDS=600 NP_ACCOUNT_CALLS_PER_MINUTE=1000
start_server api-2
start_verifier verifier-2
start_verifier verifier-3
players=()
for _ in 1 2 3 4; do players+=("$(new_account)"); done
submissions=40
touch "$work/submitting"
: >"$work/kills"
echo "$server_pid" >"$work/server.pid"
echo "$verifier_pid" >"$work/verifier.pid"
(
    end=$((SECONDS + 60))
    while [[ -e $work/submitting && $SECONDS -lt $end ]]; do
        sleep "0.$((RANDOM % 9 + 1))"
        echo >>"$work/kills"
        case $((RANDOM % 3)) in
            0) kill -9 "$(cat "$work/server.pid")" 2>/dev/null
               "$build/server/nebula-server" --listen "${url#http://}" >/dev/null 2>>"$work/api-3.log" &
               echo $! >"$work/server.pid" ;;
            *) kill -9 "$(cat "$work/verifier.pid")" 2>/dev/null
               "$build/server/nebula-verifier" --assets "$work/assets" --name "v$RANDOM" >/dev/null 2>>"$work/v.log" &
               echo $! >"$work/verifier.pid" ;;
        esac
    done
) &
killer=$!
accepted=0
for i in $(seq "$submissions"); do
    who=${players[$((i % 4))]}
    for _ in $(seq 100); do  # retried as a client would, with the same client_id
        t=$(token "$who" 2>/dev/null)
        if [[ -n $t && $t != null ]]; then
            call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" "kill-$i")" "$who"
            [[ $status == 200 || $status == 202 ]] && { accepted=$((accepted + 1)); break; }
        fi
        sleep 0.1
    done
done
rm -f "$work/submitting"
wait "$killer"
pids+=("$(cat "$work/server.pid")" "$(cat "$work/verifier.pid")")
wait_no_pending 300
kills=$(wc -l <"$work/kills")
check "every submission was accepted in the end ($accepted of $submissions, $kills processes killed)" '[[ $accepted == "$submissions" ]]'
check "every accepted submission is stored once" \
    '[[ $(sql "select count(*) from runs where client_id like '"'kill-%'"'") == "$submissions" ]]'
check "every one is verified, each by one verdict" \
    '[[ $(sql "select count(*) from runs where client_id like '"'kill-%'"' and status = '"'verified'"' and verdicts = 1") == "$submissions" ]]'

# A database restart: a call made while it is down waits for it and goes through.
pg_stop "$work/pg" fast
( sleep 3; pg_restart "$work/pg" ) &
restarter=$!
call POST /v1/achievements '{"id":"restart","progress":5}' "${players[0]}"
wait "$restarter"
check "a call made while the database restarts goes through after it ($status)" '[[ $status == 200 ]]'
check "... and is stored" '[[ $(sql "select count(*) from achievements where id = '"'restart'"'") == 1 ]]'

# A hot standby made with pg_basebackup: a server reading boards from it sees verified scores.
if pg_standby "$work/pg" "$work/standby"; then
    primary_url=$url
    start_server api-replica --read-database "$standby_url"
    replica_url=$url
    url=$primary_url
    carol=$(new_account)
    t=$(token "$carol")
    call POST /v1/runs "$(submission "$work/crash.nprp" "$level" "$score" "$t" replica-1)" "$carol"
    wait_run "$(field .id)" "$carol"
    url=$replica_url
    seen=no
    for _ in $(seq 100); do
        call GET "/v1/boards/$(jq -rn --arg l "$level" '$l|@uri')?top=100"
        grep -q "${carol%%:*}" <<<"$body" && { seen=yes; break; }
        sleep 0.1
    done
    url=$primary_url
    check "board reads from the standby see a verified score" '[[ $seen == yes ]]'
    check "the standby is a standby" \
        '[[ $(as_pg "$pg_bin/psql" -h 127.0.0.1 -p "$standby_port" -U postgres -qtAc "select pg_is_in_recovery()" nebula) == t ]]'
else
    fail "a hot standby starts" "$(cat "$work/standby/basebackup.log")"
fi
