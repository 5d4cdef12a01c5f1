#!/usr/bin/env bash
# Runs the benchmark programs; they print figures and never fail.
set -uo pipefail
build=${1:-build}
for program in "$build"/bin/bench_*; do
  [[ -x $program ]] || continue
  echo "== $(basename "$program")"
  "$program" || echo "(exit code $?)"
done
