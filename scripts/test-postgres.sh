#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, in a temporary folder, reached
# only through a Unix socket in that folder (no TCP port is opened).
#
#   test-postgres.sh start STATE   initdb + start; writes the connection to STATE
#   test-postgres.sh stop STATE    stops the cluster and removes its folder and STATE
#   test-postgres.sh run CMD...    start, run CMD with RELATORIOS_TEST_PG set, always stop
#
# Beside the server, a hot standby streams its changes (port 5433), and a
# connection pooler (pgbouncer) in transaction mode
# listens on a socket of its own in the same folder (port 6432), as sites
# put one between their programs and the server.
#
# STATE holds the folder, the superuser's connection URI (with a password
# generated for this cluster), the standby's and the pooler's ports; it is readable by its
# owner only. initdb
# refuses to run as root, so as root the cluster belongs to the `postgres`
# system user that Debian's server package creates.
set -euo pipefail

pg_bin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
if [[ -z $pg_bin || ! -x $pg_bin/initdb ]]; then
  echo "test-postgres.sh: no PostgreSQL server found (install postgresql-15: scripts/install-deps.sh)" >&2
  exit 1
fi

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  local state=$1 dir password
  stop "$state"  # a cluster left behind by a run that was killed
  dir=$(mktemp -d "${TMPDIR:-/tmp}/relatorios-pg.XXXXXX")
  password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  [[ $(id -u) -eq 0 ]] && chown postgres: "$dir"
  chmod 700 "$dir"
  umask 077
  printf '%s\n' "$password" > "$dir/pwfile"
  [[ $(id -u) -eq 0 ]] && chown postgres: "$dir/pwfile"
  # The state is written first, so that stop finds the folder whatever fails next.
  printf 'dir=%s\nuri=postgresql://postgres:%s@/postgres?host=%s&port=5432\n' "$dir" "$password" "$dir" > "$state"
  # Byte order for text, as the other engine sorts; Unicode letter case.
  as_owner "$pg_bin/initdb" -D "$dir/data" -U postgres --pwfile="$dir/pwfile" -E UTF8 \
    --lc-collate=C --lc-ctype=C.UTF-8 --auth-local=scram-sha-256 --auth-host=reject >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; return 1; }
  rm -f "$dir/pwfile"
  # A throw-away cluster: no durability, modest memory.
  as_owner "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o \
    "-c listen_addresses='' -c unix_socket_directories='$dir' -c port=5432 -c fsync=off \
     -c synchronous_commit=off -c shared_buffers=64MB -c max_connections=60" \
    >/dev/null || { cat "$dir/server.log" >&2; return 1; }
  start_standby "$dir" "$password"
  printf 'standby_port=5433\n' >> "$state"
  start_pooler "$dir" "$password"
  printf 'pooler_port=6432\n' >> "$state"
}

# A hot standby of the cluster (pg_basebackup -R, streaming replication) in
# $dir/standby, on the socket $dir/.s.PGSQL.5433: read-only, as the standby
# a site keeps its reports on.
start_standby() {
  local dir=$1 password=$2
  printf '*:*:*:postgres:%s\n' "$password" > "$dir/pgpass"
  [[ $(id -u) -eq 0 ]] && chown postgres: "$dir/pgpass"
  as_owner env PGPASSFILE="$dir/pgpass" "$pg_bin/pg_basebackup" -h "$dir" -p 5432 -U postgres -D "$dir/standby" \
    -R -X stream >"$dir/standby-backup.log" 2>&1 || { cat "$dir/standby-backup.log" >&2; return 1; }
  as_owner "$pg_bin/pg_ctl" -D "$dir/standby" -l "$dir/standby.log" -w -t 60 start -o \
    "-c listen_addresses='' -c unix_socket_directories='$dir' -c port=5433 -c fsync=off \
     -c shared_buffers=32MB -c max_connections=60 -c hot_standby=on" \
    >/dev/null || { cat "$dir/standby.log" >&2; return 1; }
}

# pgbouncer in transaction mode on $dir/.s.PGSQL.6432: clients log in with
# their own SCRAM passwords, which the pooler looks up as the superuser.
start_pooler() {
  local dir=$1 password=$2
  command -v pgbouncer >/dev/null || { echo "test-postgres.sh: pgbouncer is missing (scripts/install-deps.sh)" >&2; return 1; }
  printf '"postgres" "%s"\n' "$password" > "$dir/pooler-users.txt"
  cat > "$dir/pgbouncer.ini" <<INI
[databases]
* = host=$dir port=5432
[pgbouncer]
listen_addr =
listen_port = 6432
unix_socket_dir = $dir
auth_type = scram-sha-256
auth_file = $dir/pooler-users.txt
auth_user = postgres
pool_mode = transaction
max_client_conn = 100
default_pool_size = 4
ignore_startup_parameters = extra_float_digits,options
logfile = $dir/pooler.log
pidfile = $dir/pooler.pid
INI
  [[ $(id -u) -eq 0 ]] && chown postgres: "$dir/pooler-users.txt" "$dir/pgbouncer.ini"
  as_owner pgbouncer -d "$dir/pgbouncer.ini" >/dev/null 2>&1 || { cat "$dir/pooler.log" >&2; return 1; }
}

stop() {
  local state=$1 dir
  [[ -f $state ]] || return 0
  dir=$(sed -n 's/^dir=//p' "$state")
  if [[ -n $dir && -d $dir ]]; then
    [[ -f $dir/pooler.pid ]] && kill "$(cat "$dir/pooler.pid")" 2>/dev/null || true
    [[ -f $dir/standby/postmaster.pid ]] && as_owner "$pg_bin/pg_ctl" -D "$dir/standby" -m immediate -w stop >/dev/null 2>&1 || true
    [[ -f $dir/data/postmaster.pid ]] && as_owner "$pg_bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
}

case ${1:-} in
  start) start "$2" ;;
  stop) stop "$2" ;;
  run)
    shift
    state=$(mktemp "${TMPDIR:-/tmp}/relatorios-pg-state.XXXXXX")
    trap 'stop "$state"' EXIT
    start "$state"
    RELATORIOS_TEST_PG_STATE=$state "$@"
    ;;
  *) echo "usage: $0 start STATE | stop STATE | run COMMAND..." >&2; exit 2 ;;
esac
