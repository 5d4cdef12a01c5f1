#!/usr/bin/env bash
# The module installed like a product:   install_and_host.sh BUILD_DIR
# `cmake --install` into a scratch prefix, the prefix moved elsewhere (the
# installed files may not depend on where they were put, nor on the build
# tree), then from the moved prefix: erp-host --check, relatorios r203 --pdf,
# and a host project built with find_package against the installed files,
# which loads the installed module and runs the call order.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
mv "$work/installed" "$work/moved"
bash "$(dirname "$0")/check_installed.sh" "$work/moved" "$build"
