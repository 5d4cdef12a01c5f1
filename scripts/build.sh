#!/usr/bin/env bash
# Configures and builds with one line of output:   build.sh BUILD_DIR JOBS [TARGET ...]
# Without targets, every target; with some, those and the libraries they
# need. CMake's and the compiler's output goes to BUILD_DIR/build.log; when a
# step fails, its errors and the log's last lines are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 jobs=$2
shift 2
mkdir -p "$build"
log="$build/build.log"
: >"$log"

failed() {
  echo "$1 failed. The errors (all of it in $log):" >&2
  grep -E -A4 'error:|CMake Error|undefined reference' "$log" | head -n 60 >&2 || true
  echo "--- last lines of $log:" >&2
  tail -n 15 "$log" >&2
  exit 1
}

if (($#)); then
  echo "Building $# targets ($*) and the libraries they need, $jobs jobs ..."
  targets=(--target "$@")
else
  echo "Building every target (programs, tests, benchmarks), $jobs jobs ..."
  targets=()
fi
# The project's libraries and programs compile in batches (see CMakeLists.txt).
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELATORIOS_UNITY_BUILD=ON >>"$log" 2>&1 || failed "Configuring the build"
cmake --build "$build" -j "$jobs" "${targets[@]}" >>"$log" 2>&1 || failed "The build"
