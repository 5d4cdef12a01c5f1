#!/usr/bin/env bash
# Uses what is installed under a prefix:   check_installed.sh PREFIX [BUILD_DIR]
# None of the installed binaries may name the build tree (BUILD_DIR) in its
# RUNPATH; erp-host --check loads the installed module through the host;
# relatorios writes the R203 PDF of a demo database, which pdftotext reads
# back; the host project beside this script, built with find_package against
# the prefix only, loads the installed module and runs the call order.
set -euo pipefail
prefix=$1 build=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen RELATORIOS_PASSWORD=demo

bin=$prefix/bin
[[ -x $bin/erp-host && -x $bin/relatorios ]] || { echo "FAIL: $bin holds no erp-host and relatorios"; exit 1; }
if [[ -n $build ]]; then
  for file in "$bin"/* $(find "$prefix" -name 'librelatorios*.so.*' -type f); do
    if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -qF "$(realpath "$build")"; then
      echo "FAIL: $file looks for libraries in the build tree: $(readelf -d "$file" | grep -E 'R(UN)?PATH')"; exit 1
    fi
  done
fi
"$bin/relatorios" demo-db "$work/db" --lots 300 >/dev/null 2>&1
"$bin/erp-host" --db "$work/db" --user demo --company 1 --check
"$bin/relatorios" r203 --db "$work/db" --user demo --company 1 --from 01/01/2026 --to 31/12/2026 --pdf "$work/r203.pdf"
text=$(pdftotext "$work/r203.pdf" -)
[[ $text == *"Carregamento de Produtos"*"Período: 01/01/2026 a 31/12/2026"* ]] ||
  { echo "FAIL: the installed relatorios wrote no R203 report of 2026: $(head -c 300 <<<"$text")"; exit 1; }
cmake -S "$(dirname "$0")/host_project" -B "$work/host-build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/host.log" 2>&1 &&
  cmake --build "$work/host-build" >>"$work/host.log" 2>&1 || { tail -n 30 "$work/host.log"; exit 1; }
"$work/host-build/outside_host" "$work/db" demo 1
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name relatorios.pc)") pkg-config --exists relatorios ||
  { echo "FAIL: pkg-config does not find relatorios under $prefix"; exit 1; }
echo "installed under $prefix: erp-host --check, relatorios r203 --pdf and a host project built against it work"
