#!/usr/bin/env bash
# The main job on the embedded database. Builds the demo database when it is
# missing; with a display, opens the ERP host, whose menu opens the R203
# report through the module; without one, writes the R203 report of a demo
# month as a PDF and a PNG of its first page.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
db="$build/demo-db"
out="$build/r203-demo"
# What the steps print goes to a log, shown when a step fails.
log="$build/run-main.log"
: >"$log"
step() {
  "$@" >>"$log" 2>&1 && return
  echo "Failed: $*; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
}

# Qt wants a private runtime folder; a batch session may have none.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi

if [[ ! -f "$db/dorvel.db" ]]; then
  echo "Building the demo database in $db ..."
  step "$bin/relatorios" demo-db "$db"
fi

# The demo password travels in the environment, never on a command line
# that every local user can read.
export RELATORIOS_PASSWORD=demo

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  echo "Opening the ERP host as user demo; menu Relatórios > R203 - Relatório de Carregamento."
  exec "$bin/erp-host" --db "$db" --user demo
fi

echo "No display: loading the module through the ERP host without windows ..."
step "$bin/erp-host" --db "$db" --user demo --check
mkdir -p "$out"
echo "Writing the report R203 for company 1, 01/03/2026 to 31/03/2026 ..."
step "$bin/relatorios" r203 --db "$db" --user demo --company 1 \
  --from 01/03/2026 --to 31/03/2026 --pdf "$out/r203.pdf"
step pdftoppm -r 110 -f 1 -l 1 -png "$out/r203.pdf" "$out/r203-page"
echo "PDF:  $out/r203.pdf"
echo "PNG:  $(ls "$out"/r203-page*.png | head -n 1)"
