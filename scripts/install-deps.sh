#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need:
#   install-deps.sh        everything (tests, sanitizer and fuzz builds)
#   install-deps.sh run    only what building and running the main job needs
#   install-deps.sh bench  everything, and the benchmarks' peer (ReportLab)
#   install-deps.sh package  what building the main job and checking the Debian packages need
# Idempotent: asks apt only for what is missing.
set -euo pipefail

# Building the module and the programs (CMake also configures the tests, so
# GoogleTest is here), and running the main job (fonts, pdftoppm).
packages=(
  build-essential cmake pkg-config
  qt6-base-dev
  libsqlite3-dev
  libxlsxwriter-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils
  libssl-dev zlib1g-dev libharfbuzz-dev
  libpq-dev
  qt6-translations-l10n
  ccache
)
# The Debian packages: their builder's tools and Debian's package checker.
if [[ ${1:-all} == package ]]; then
  packages+=(dpkg-dev file lintian)
fi
# The tests' readers and server, the fuzz build's compiler, the style checker.
if [[ ${1:-all} == all || ${1:-all} == bench ]]; then
  packages+=(
    python3-openpyxl libxml2-utils qpdf
    postgresql-15 pgbouncer
    clang libclang-rt-14-dev clang-format
  )
fi
# The R203 benchmark's peer, run with Debian's own python3.
if [[ ${1:-all} == bench ]]; then
  packages+=(python3-reportlab)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing packages: ${missing[*]} ..."
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # apt's and dpkg's progress go to a log, shown only when something fails.
  log=$(mktemp "${TMPDIR:-/tmp}/relatorios-packages.XXXXXX.log")
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    echo "Installing the packages failed; the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
  rm -f "$log"
fi
