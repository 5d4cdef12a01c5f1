#!/usr/bin/env bash
# R203 end to end against its ReportLab peer, as one table: for each size of
# demo data, a month and a year of company 1 run by `relatorios r203` (process
# start to PDF) and by the peer, taking turns, on the embedded engine and on
# PostgreSQL; medians, ratios to the peer, peak resident memory, the query's
# share. Prints figures and never fails on a slow figure.
#
#   bench-r203-table.sh [--lots "400000 1000000 4000000"] [--runs 5] [--data DIR]
#                       [--build DIR] [--engines "embedded postgres"]
#
# DIR (default /tmp/relatorios-bench) keeps what takes long to make, for the
# next run: a demo database folder per size (lots-N) and a PostgreSQL cluster
# (pg/, reached through a Unix socket in it, no TCP port) holding a database
# per size. The cluster runs with the server's default memory settings; it is
# started for the run and stopped after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build data=/tmp/relatorios-bench runs=5
sizes="400000 1000000 4000000" engines="embedded postgres"
while (($#)); do
  case $1 in
    --lots) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --engines) engines=$2; shift 2 ;;
    *) sed -n '9,10p' "$0" >&2; exit 2 ;;
  esac
done
relatorios=$build/bin/relatorios
# The peer lives in the team's shared folder beside the repository (or beside
# the folder of work trees).
peer=
for folder in "$root/../shared/peers" "$root/../../shared/peers"; do
  [[ -f $folder/r203_reportlab.py ]] && { peer=$folder/r203_reportlab.py; break; }
done
[[ -x $relatorios ]] || { echo "no $relatorios: build it first (scripts/build.sh build 2 relatorios)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian's time) for peak memory" >&2; exit 1; }
bash "$root/scripts/install-deps.sh" bench >/dev/null 2>&1 || echo "python3-reportlab could not be installed: no peer"
/usr/bin/python3 -c 'import reportlab' 2>/dev/null || peer=
mkdir -p "$data"
data=$(cd "$data" && pwd)
export RELATORIOS_PASSWORD=demo
work=$(mktemp -d "${TMPDIR:-/tmp}/r203-table.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- the server: a cluster kept in $data/pg --------------------------------
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
pg=$data/pg
as_owner() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
server_up() {
  if [[ ! -d $pg/data ]]; then
    mkdir -p "$pg" && chmod 700 "$pg"
    (umask 077 && head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$pg/superuser")
    [[ $(id -u) -eq 0 ]] && chown -R postgres: "$pg"
    as_owner "$pg_bin/initdb" -D "$pg/data" -U postgres --pwfile="$pg/superuser" -E UTF8 --lc-collate=C \
      --lc-ctype=C.UTF-8 --auth-local=scram-sha-256 --auth-host=reject >"$pg/initdb.log" 2>&1
  fi
  # Durability off (nothing here needs it); memory as the server's defaults.
  as_owner "$pg_bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -t 120 start -o \
    "-c listen_addresses='' -c unix_socket_directories='$pg' -c port=5432 -c fsync=off -c synchronous_commit=off" \
    >/dev/null
  trap 'as_owner "$pg_bin/pg_ctl" -D "$pg/data" -m fast -w stop >/dev/null 2>&1; rm -rf "$work"' EXIT
}
admin_uri() { echo "postgresql://postgres:$(cat "$pg/superuser")@/$1?host=$pg&port=5432"; }
server_db() {  # the demo of $1 lots in database r203_$1, loaded once
  local n=$1 db=r203_$1
  if [[ -z $(psql -qtA "$(admin_uri postgres)" -c "select 1 from pg_database where datname = '$db'") ]]; then
    echo "server: loading the demo of $n lots ..." >&2
    psql -q "$(admin_uri postgres)" -c "create database $db" >/dev/null
    (umask 077 && "$relatorios" demo-db "$(admin_uri "$db")" --lots "$n" --password demo \
      --role-secret "$pg/role-$n.secret" >"$work/load.log" 2>&1) || { tail -5 "$work/load.log" >&2; return 1; }
    psql -q "$(admin_uri "$db")" -c "vacuum analyze" >/dev/null
  fi
  echo "postgresql:///$db?host=$pg&port=5432"
}
embedded_db() {  # the demo folder of $1 lots, built once
  local dir=$data/lots-$1
  if [[ ! -f $dir/dorvel.db ]]; then
    echo "embedded: building the demo of $1 lots ..." >&2
    "$relatorios" demo-db "$dir" --lots "$1" --password demo >"$work/build.log" 2>&1 || { tail -5 "$work/build.log" >&2; return 1; }
  fi
  echo "$dir"
}

# --- one run: seconds, peak MB, query seconds ----------------------------------
# Ours: `relatorios r203`, its own account of the query's seconds.
ours() {  # DB FROM TO  (dd/mm/yyyy)
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f 'maxrss %M' -o "$work/time" "$relatorios" r203 --db "$1" --user demo --company 1 \
    --from "$2" --to "$3" --pdf "$work/ours.pdf" >/dev/null 2>"$work/err" || { echo "fail"; return; }
  end=$(date +%s.%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}') $(awk '/maxrss/ {print $2 / 1024}' "$work/time") \
$(sed -n 's/.*query \([0-9.]*\) s.*/\1/p' "$work/err")"
}
theirs() {  # DBDIR FROM TO  (yyyy-mm-dd)
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f 'maxrss %M' -o "$work/time" /usr/bin/python3 "$peer" "$1" 1 --from "$2" --to "$3" \
    --pdf "$work/peer.pdf" >"$work/peer.out" 2>&1 || { echo "fail"; return; }
  end=$(date +%s.%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}') $(awk '/maxrss/ {print $2 / 1024}' "$work/time") \
$(sed -n 's/.*query \([0-9.]*\) s.*/\1/p' "$work/peer.out")"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "" && b + 0 > 0) printf "%.2f", a / b; else printf "-"}'; }
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
column_median() { awk -v c="$1" '$1 != "fail" {print $c}' "$2" | median; }

cases=("month 01/03/2026 31/03/2026 2026-03-01 2026-03-31" "year 01/01/2026 31/12/2026 2026-01-01 2026-12-31")
[[ " $engines " == *" postgres "* ]] && server_up
printf '%-8s %-9s %-6s %9s %8s %9s | %9s %8s | %7s\n' lots engine case "ours s" "peak MB" "query s" "peer s" "peak MB" ratio
for n in $sizes; do
  dir=$(embedded_db "$n")
  for engine in $engines; do
    db=$dir
    # The embedded folder's role password is its own role.secret.
    unset RELATORIOS_ROLE_PASSWORD_FILE
    [[ $engine == postgres ]] && { db=$(server_db "$n") || continue; export RELATORIOS_ROLE_PASSWORD_FILE=$pg/role-$n.secret; }
    for c in "${cases[@]}"; do
      read -r name from to isoFrom isoTo <<<"$c"
      : >"$work/ours.txt"
      : >"$work/peer.txt"
      ours "$db" "$from" "$to" >/dev/null  # warms the caches for both
      for ((i = 0; i < runs; i++)); do
        ours "$db" "$from" "$to" >>"$work/ours.txt"
        # The peer reads the embedded folder whichever engine ours reads.
        [[ -n $peer ]] && theirs "$dir" "$isoFrom" "$isoTo" >>"$work/peer.txt"
      done
      o=$(column_median 1 "$work/ours.txt") om=$(column_median 2 "$work/ours.txt") oq=$(column_median 3 "$work/ours.txt")
      p=$(column_median 1 "$work/peer.txt") pm=$(column_median 2 "$work/peer.txt")
      printf '%-8s %-9s %-6s %9.3f %8.1f %9.3f | %9.3f %8.1f | %6sx\n' "$n" "$engine" "$name" "${o:-0}" "${om:-0}" \
        "${oq:-0}" "${p:-0}" "${pm:-0}" "$(ratio "$o" "$p")"
      echo "$n $engine $name ${o:-0} ${om:-0} ${oq:-0} ${p:-0} ${pm:-0}" >>"$work/all.txt"
    done
  done
done
# The speed and memory figures we track, from the rows above.
get() { awk -v n="$1" -v e="$2" -v c="$3" -v f="$4" '$1 == n && $2 == e && $3 == c {printf "%.3f", $f}' "$work/all.txt"; }
echo
printf '%-62s %s\n' "figure (medians of $runs)" "measured"
printf '%-62s %s / %s\n' "end to end vs peer, 400,000 lots, year / month" \
  "$(ratio "$(get 400000 embedded year 4)" "$(get 400000 embedded year 7)")x" \
  "$(ratio "$(get 400000 embedded month 4)" "$(get 400000 embedded month 7)")x"
printf '%-62s %s s\n' "month end to end, 1,000,000 lots" "$(get 1000000 embedded month 4)"
printf '%-62s %s s\n' "year end to end, 1,000,000 lots" "$(get 1000000 embedded year 4)"
printf '%-62s %s s\n' "PostgreSQL year query, 1,000,000 lots" "$(get 1000000 postgres year 6)"
printf '%-62s %s s (query %s s)\n' "PostgreSQL year end to end, 4,000,000 lots" "$(get 4000000 postgres year 4)" \
  "$(get 4000000 postgres year 6)"
printf '%-62s %sx\n' "PostgreSQL year end to end / embedded year end to end, 1M" \
  "$(ratio "$(get 1000000 postgres year 4)" "$(get 1000000 embedded year 4)")"
printf '%-62s %s -> %s MB (peer at 1M: %s MB)\n' "embedded year peak memory, 1M -> 4M lots" \
  "$(get 1000000 embedded year 5)" "$(get 4000000 embedded year 5)" "$(get 1000000 embedded year 8)"
