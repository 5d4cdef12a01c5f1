#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (CMake preset "fuzz") and runs
# each for SECONDS (default 60) on its seed corpus in fuzz/corpus/<target>.
# New inputs go to build-fuzz/corpus, crashes to build-fuzz/crashes; the
# script fails when a target crashed. Prints executions per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# FUZZ_SEED fixes libFuzzer's random seed: CI runs the same inputs every time.
seed_option=${FUZZ_SEED:+-seed=$FUZZ_SEED}
jobs=${JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/crashes
failed=0
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  work="build-fuzz/corpus/$name"
  mkdir -p "$work"
  log="build-fuzz/$name.log"
  # SQL texts up to 64 KB: long flat chains and lists only show at that size.
  case "$name" in
    fuzz_sql_dialect|fuzz_sql_tokenizer) max_len=65536 ;;
    *) max_len=4096 ;;
  esac
  if build-fuzz/bin/"$name" $seed_option -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build-fuzz/crashes/$name-" "$work" "$seeds" >"$log" 2>&1; then
    result="ok"
  else
    result="FAILED (see $log)"
    failed=1
  fi
  runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | grep -o '[0-9]*' || echo "?")
  printf '%-28s %12s executions in %ss  %s\n' "$name" "$runs" "$seconds" "$result"
done
exit $failed
