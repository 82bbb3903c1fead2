# A throwaway PostgreSQL cluster, sourced by the server's scripts. Gives:
#   skip_without_service BUILD_DIR   ends the calling script with a message where the
#                      service was not built or PostgreSQL is missing
#   sql QUERY          runs it on the game's database of the cluster last started, prints rows
#   wait_no_pending N  waits up to N tenths of a second until no submitted run is pending
#   pg_start DIR       a new cluster in DIR on a free port; sets $pg_port and $pg_url
#   pg_stop DIR [MODE] stops it (MODE: fast, the default, or immediate: as a crash would)
#   pg_restart DIR     starts it again on the same port
#   pg_standby PRIMARY_DIR DIR   a hot standby of the running cluster, streaming; sets
#                      $standby_port and $standby_url
# As root, the cluster runs as the user nebula-pg (server/install-deps.sh makes it).
pg_bin=/usr/lib/postgresql/15/bin

pg_user() { [[ $(id -u) == 0 ]] && echo nebula-pg || id -un; }
# as_pg COMMAND...: runs it as the cluster's user.
as_pg() {
    if [[ $(id -u) == 0 ]]; then setpriv --reuid=nebula-pg --regid="$(id -g nebula-pg)" --clear-groups -- "$@"
    else "$@"; fi
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

pg_available() { [[ -x $pg_bin/initdb ]] && { [[ $(id -u) != 0 ]] || id nebula-pg >/dev/null 2>&1; }; }

sql() { as_pg "$pg_bin/psql" -h 127.0.0.1 -p "$pg_port" -U postgres -qtAc "$1" nebula; }

wait_no_pending() {
    for _ in $(seq "$1"); do
        [[ $(sql "SELECT count(*) FROM runs WHERE status = 'pending'") == 0 ]] && return; sleep 0.1
    done
}

skip_without_service() {
    if [[ ! -x $1/server/nebula-server ]]; then
        echo "skipped: the online service was not built (its libraries are missing)"; exit 0
    fi
    if ! pg_available; then
        echo "skipped: PostgreSQL 15 is not installed (server/install-deps.sh)"; exit 0
    fi
}

pg_start() {
    local dir=$1
    mkdir -p "$dir"
    [[ $(id -u) == 0 ]] && chown nebula-pg "$dir"
    as_pg "$pg_bin/initdb" -D "$dir/data" -U postgres -A trust --no-sync >"$dir/initdb.log" 2>&1 || return 1
    pg_port=$(free_port)
    cat >>"$dir/data/postgresql.conf" <<CONF
port = $pg_port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir'
fsync = off
max_connections = 200
wal_level = replica
max_wal_senders = 4
CONF
    echo "host replication postgres 127.0.0.1/32 trust" >>"$dir/data/pg_hba.conf"
    echo "$pg_port" >"$dir/port"
    pg_restart "$dir" || return 1
    as_pg "$pg_bin/psql" -h 127.0.0.1 -p "$pg_port" -U postgres -qc "CREATE DATABASE nebula" postgres >/dev/null || return 1
    pg_url="postgresql://postgres@127.0.0.1:$pg_port/nebula"
}

pg_restart() {
    local dir=$1
    pg_port=$(cat "$dir/port")
    as_pg "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 start >/dev/null
}

pg_stop() { as_pg "$pg_bin/pg_ctl" -D "$1/data" -m "${2:-fast}" -w stop >/dev/null 2>&1 || true; }

pg_standby() {
    local primary=$1 dir=$2
    mkdir -p "$dir"
    [[ $(id -u) == 0 ]] && chown nebula-pg "$dir"
    as_pg "$pg_bin/pg_basebackup" -h 127.0.0.1 -p "$(cat "$primary/port")" -U postgres -D "$dir/data" -R -X stream \
        >"$dir/basebackup.log" 2>&1 || return 1
    standby_port=$(free_port)
    cat >>"$dir/data/postgresql.conf" <<CONF
port = $standby_port
unix_socket_directories = '$dir'
hot_standby = on
CONF
    echo "$standby_port" >"$dir/port"
    as_pg "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 start >/dev/null || return 1
    standby_url="postgresql://postgres@127.0.0.1:$standby_port/nebula"
}
