#!/usr/bin/env bash
# Runs the installed programs of a prefix:   check_installed.sh PREFIX [BUILD_DIR]
# None of the installed binaries may name the build tree (BUILD_DIR) in its
# RUNPATH; erp-host --check loads the installed module through the host, and
# relatorios writes the R203 PDF of a demo database, which pdftotext reads back.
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
echo "installed programs of $prefix: erp-host --check and relatorios r203 --pdf work"
