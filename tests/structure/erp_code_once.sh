#!/usr/bin/env bash
# Where the ERP database's code lives in the built binaries:
#   erp_code_once.sh PLATFORM_DB ERP_DATABASE MODULE ERP_HOST RELATORIOS
# The generic database layer names nothing of the ERP; the ERP database is
# one shared library that the module and both programs load, none of them
# holding a copy of its code; the demo generator is code of relatorios alone.
set -uo pipefail
platform_db=$1 erp_database=$2 module=$3 erp_host=$4 relatorios=$5
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Loaded by the binary, directly or through the libraries it loads.
loads() { ldd "$1" | grep "^[[:space:]]*$2 " >/dev/null; }  # (grep -q would end ldd early: pipefail)
# Functions only: a sanitizer build also emits the header's inline constants
# (a file name) in every binary that uses them, which is no copy of code.
functions() { nm -C --defined-only "$1" | awk '$2 ~ /^[TtWwi]$/' | cut -d' ' -f3- | sort -u; }
erp_database_soname=$(readelf -d "$erp_database" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')

if grep -aqi dorvel "$platform_db"; then
  fail "$(basename "$platform_db") names the ERP: $(grep -aoi '[a-z_.]*dorvel[a-z_.]*' "$platform_db" | sort -u | head -5 | tr '\n' ' ')"
fi
erp_code=$(functions "$erp_database" | grep '^dorvel::')
[[ -n $erp_code ]] || fail "$(basename "$erp_database") defines no ERP code"
for binary in "$platform_db" "$module" "$erp_host" "$relatorios"; do
  copies=$(comm -12 <(echo "$erp_code") <(functions "$binary" | grep '^dorvel::'))
  [[ -z $copies ]] || fail "$(basename "$binary") holds $(wc -l <<<"$copies") functions of the ERP database, such as $(head -1 <<<"$copies")"
done
for binary in "$module" "$erp_host" "$relatorios"; do
  loads "$binary" "$erp_database_soname" || fail "$(basename "$binary") does not load $erp_database_soname"
done
demo() { functions "$1" | grep -c '^dorvel::embedded::demo::'; }
for binary in "$platform_db" "$erp_database" "$module" "$erp_host"; do
  [[ $(demo "$binary") -eq 0 ]] || fail "$(basename "$binary") holds the demo generator"
done
[[ $(demo "$relatorios") -gt 0 ]] || fail "relatorios does not hold the demo generator"
[[ $failed -eq 0 ]] && echo "ERP code: once, in $erp_database_soname; the demo only in relatorios"
exit $failed
