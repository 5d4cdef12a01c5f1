#!/usr/bin/env bash
# Builds the Debian packages of a configured and built tree:   build-package.sh BUILD_DIR
# CPack's output goes to BUILD_DIR/package.log, shown when it fails; the
# packages' names are printed.
set -euo pipefail
build=$(realpath "$1")
log="$build/package.log"
echo "Building the Debian packages ..."
(cd "$build" && cpack -G DEB) >"$log" 2>&1 || { echo "Building the packages failed; the last lines of $log:" >&2; tail -n 25 "$log" >&2; exit 1; }
ls "$build"/*.deb
