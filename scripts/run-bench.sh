#!/usr/bin/env bash
# Runs the benchmark programs; they print figures and never fail.
set -uo pipefail
build=${1:-build}

# The R203 benchmark runs the ReportLab peer beside ours when Debian's
# python3-reportlab is there.
if ! dpkg-query -W -f='${Status}' python3-reportlab 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq python3-reportlab ||
    echo "python3-reportlab could not be installed: the R203 benchmark runs without its peer"
fi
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
  echo "== $(basename "$program")"
  "$program" || echo "(exit code $?)"
done
