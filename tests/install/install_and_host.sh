#!/usr/bin/env bash
# The module installed like a product:   install_and_host.sh BUILD_DIR HOST_PROJECT
# `cmake --install` into a scratch prefix, the prefix moved elsewhere (the
# installed files may not depend on where they were put, nor on the build
# tree), then from the moved prefix: erp-host --check, relatorios r203 --pdf,
# and a host project built with find_package against the installed files,
# which loads the installed module and runs the call order.
set -euo pipefail
build=$(realpath "$1") host_project=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen RELATORIOS_PASSWORD=demo

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
mv "$work/installed" "$work/moved"
prefix=$work/moved
bash "$(dirname "$0")/check_installed.sh" "$prefix" "$build"
cmake -S "$host_project" -B "$work/host-build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/host.log" 2>&1 &&
  cmake --build "$work/host-build" >>"$work/host.log" 2>&1 || { tail -n 30 "$work/host.log"; exit 1; }
"$prefix/bin/relatorios" demo-db "$work/db" --lots 300 >/dev/null 2>&1
"$work/host-build/outside_host" "$work/db" demo 1
