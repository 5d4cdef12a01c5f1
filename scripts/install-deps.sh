#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Idempotent: asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev
  libsqlite3-dev
  libxlsxwriter-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils python3-openpyxl libxml2-utils
  libssl-dev zlib1g-dev libharfbuzz-dev qpdf
  libpq-dev postgresql-15
  clang libclang-rt-14-dev
  qt6-translations-l10n
  ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
