#!/usr/bin/env bash
# Runs the benchmark programs; they print figures and never fail.
set -uo pipefail
build=${1:-build}

# The R203 benchmark runs the ReportLab peer beside ours.
bash "$(dirname "$0")/install-deps.sh" bench ||
  echo "python3-reportlab could not be installed: the R203 benchmark runs without its peer"
for program in "$build"/bin/bench_*; do
  [[ -x $program ]] || continue
  # The R203 benchmark runs both engines side by side: the PostgreSQL one on
  # a private cluster of its own.
  if [[ $(basename "$program") == bench_r203 ]]; then
    echo "== $(basename "$program")"
    bash "$(dirname "$0")/test-postgres.sh" run bash -c \
      '"$0" --server "$(sed -n "s/^uri=//p" "$RELATORIOS_TEST_PG_STATE")"' "$program" || echo "(exit code $?)"
    continue
  fi
  # The site's load: the primary and its hot standby of a private cluster.
  if [[ $(basename "$program") == bench_site_load ]]; then
    echo "== $(basename "$program")"
    bash "$(dirname "$0")/test-postgres.sh" run bash -c '"$0" "$RELATORIOS_TEST_PG_STATE"' "$program" ||
      echo "(exit code $?)"
    continue
  fi
  echo "== $(basename "$program")"
  "$program" || echo "(exit code $?)"
done
