#!/usr/bin/env bash
# The shape of what a host loads, read from the built files with readelf and nm:
#   module_library.sh MODULE ERP_HOST RELATORIOS SHARED_LIBRARY...
# The module is one library with a versioned SONAME whose dynamic symbol
# table defines DBSync, LibExit and each report's export (named, separated by
# blanks, in RELATORIOS_REPORT_EXPORTS) and nothing else. The only libraries
# of the project that it, the host or relatorios load are the shared ones
# given (the platform core, the database layer, the ERP's database), each
# named with the project's prefix and a versioned SONAME.
set -uo pipefail
module=$1 erp_host=$2 relatorios=$3
shift 3
shared=("$@")
failed=0
fail() { echo "FAIL: $*"; failed=1; }

soname() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'; }
# The project's libraries a binary loads: those found beside the given ones.
libdir=$(dirname "$(realpath "${shared[0]}")")
project_loads() { ldd "$1" | awk -v dir="$libdir/" 'index($3, dir) == 1 {print $3}' | xargs -r realpath | sort -u; }

[[ $(soname "$module") == librelatorios.so.1 ]] || fail "the module's SONAME is '$(soname "$module")', not librelatorios.so.1"
exports=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort)
[[ -n ${RELATORIOS_REPORT_EXPORTS:-} ]] || fail "RELATORIOS_REPORT_EXPORTS names no report's export"
# shellcheck disable=SC2086 # one name a word
expected=$(printf '%s\n' DBSync LibExit ${RELATORIOS_REPORT_EXPORTS:-} | sort)
if [[ $exports != "$expected" ]]; then
  fail "the module exports $(wc -l <<<"$exports") symbols, not the $(wc -l <<<"$expected") entry points:"
  comm -3 <(echo "$exports") <(echo "$expected") | head -20
fi

allowed=""
for library in "${shared[@]}"; do
  name=$(soname "$library")
  [[ $name =~ ^librelatorios-[a-z-]+\.so\.[0-9]+$ ]] ||
    fail "$(basename "$library") has the SONAME '$name', not librelatorios-NAME.so.VERSION"
  [[ $(basename "$(realpath "$library")") == "$name".* ]] || fail "$(basename "$library") is not named after its SONAME $name"
  allowed+="$(realpath "$library")"$'\n'
done
for binary in "$module" "$erp_host" "$relatorios" "${shared[@]}"; do
  while read -r loaded; do
    [[ -z $loaded ]] || grep -qxF "$loaded" <<<"$allowed" ||
      fail "$(basename "$binary") loads $(basename "$loaded"), which is none of the shared libraries"
  done < <(project_loads "$binary")
done
for library in "${shared[@]}"; do
  project_loads "$module" | grep -qxF "$(realpath "$library")" || fail "the module does not load $(soname "$library")"
done
[[ $failed -eq 0 ]] && echo "module: $(soname "$module") exporting $(tr '\n' ' ' <<<"$exports"); shared: $(for l in "${shared[@]}"; do soname "$l"; done | tr '\n' ' ')"
exit $failed
