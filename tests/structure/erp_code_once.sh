#!/usr/bin/env bash
# Where the ERP database's code lives in the built binaries:
#   erp_code_once.sh PLATFORM_DB ERP_DATABASE MODULE ERP_HOST RELATORIOS
# The generic database layer names nothing of the ERP; the ERP database is
# one shared library that the module and both programs load, none of them
# holding a copy of its code; only relatorios loads the demo library.
set -uo pipefail
platform_db=$1 erp_database=$2 module=$3 erp_host=$4 relatorios=$5
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Loaded by the binary, directly or through the libraries it loads.
loads() { ldd "$1" | grep "^[[:space:]]*$2 " >/dev/null; }  # (grep -q would end ldd early: pipefail)
# The project's own libraries a binary loads (those beside the ERP database's).
own_libraries() { ldd "$1" | awk -v dir="$(dirname "$erp_database")/" 'index($3, dir) == 1 {print $3}'; }
# Functions only: a sanitizer build also emits the header's inline constants
# (a file name) in every binary that uses them, which is no copy of code.
erp_symbols() { nm -C --defined-only "$1" | awk '$2 ~ /^[TtWwi]$/' | grep -c ' dorvel::'; }

if grep -aqi dorvel "$platform_db"; then
  fail "$(basename "$platform_db") names the ERP: $(grep -aoi '[a-z_.]*dorvel[a-z_.]*' "$platform_db" | sort -u | head -5 | tr '\n' ' ')"
fi
[[ $(erp_symbols "$erp_database") -gt 0 ]] || fail "$(basename "$erp_database") defines no ERP code"
for binary in "$platform_db" "$module" "$erp_host" "$relatorios" \
              $(own_libraries "$module" | grep -v -e /liberp_database.so -e /liberp_demo.so); do
  count=$(erp_symbols "$binary")
  [[ $count -eq 0 ]] || fail "$(basename "$binary") holds $count ERP symbols of its own"
done
for binary in "$module" "$erp_host" "$relatorios"; do
  loads "$binary" liberp_database.so || fail "$(basename "$binary") does not load liberp_database.so"
done
for binary in "$platform_db" "$erp_database" "$module" "$erp_host"; do
  loads "$binary" liberp_demo.so && fail "$(basename "$binary") loads the demo library"
done
loads "$relatorios" liberp_demo.so || fail "relatorios does not load liberp_demo.so"
[[ $failed -eq 0 ]] && echo "ERP code: once, in $(basename "$erp_database"); the demo only in relatorios"
exit $failed
