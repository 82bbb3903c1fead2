#!/usr/bin/env bash
# Runs the online service on this machine: installs what is missing, builds, makes a local
# PostgreSQL cluster in server/.local/ (kept between runs; as the user nebula-pg when run as
# root, since initdb refuses root), starts the API and one verifier, prints the address.
# Ctrl-C stops all three. Options go to nebula-server (e.g. --listen 0.0.0.0:8080).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-server" -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=OFF >/dev/null
cmake --build "$root/build-server" -j"$(bash "$root/tools/build-jobs.sh")" --target nebula-server nebula-verifier
source "$here/tests/postgres.sh"
local_dir=$here/.local
if [[ -f $local_dir/pg/port ]]; then pg_restart "$local_dir/pg"; else chmod 755 "$here"; pg_start "$local_dir/pg"; fi
pg_url="postgresql://postgres@127.0.0.1:$(cat "$local_dir/pg/port")/nebula"
[[ -f $local_dir/pepper ]] || (umask 077; head -c 32 /dev/urandom | base64 >"$local_dir/pepper")
export NP_DATABASE=$pg_url NP_PEPPER=$(cat "$local_dir/pepper")
trap 'kill $(jobs -p) 2>/dev/null; pg_stop "$local_dir/pg"' EXIT
# A stop by Ctrl-C or kill ends the script through its exit, so the cluster is stopped too.
trap 'exit 130' INT TERM
"$root/build-server/server/nebula-verifier" --assets "$root/assets" &
"$root/build-server/server/nebula-server" --listen 127.0.0.1:8080 "$@" &
wait
