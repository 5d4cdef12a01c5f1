#!/usr/bin/env bash
# The main job on the embedded database: builds the demo database when it
# is missing, then drives the report module through the ERP host.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
db="$build/demo-db"

if [[ ! -f "$db/dorvel.db" ]]; then
  echo "Building the demo database in $db ..."
  "$bin/relatorios" demo-db "$db"
fi

echo "Loading the report module through the ERP host (user demo) ..."
"$bin/erp-host" --db "$db" --user demo --password demo --check
