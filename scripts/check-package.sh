#!/usr/bin/env bash
# The Debian packages as a site gets them:   check-package.sh [BUILD_DIR [JOBS]]
# Builds them (make package), checks them with lintian (no errors allowed),
# asks apt whether their dependencies can be met, unpacks them into a scratch
# root, moves the build folder out of the way and runs from the unpacked
# files only: erp-host --check, relatorios r203 --pdf, and a host project of
# its own built with find_package against them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} jobs=${2:-$(nproc)}
make --no-print-directory package BUILD="$build" JOBS="$jobs"
packages=("$build"/relatorios_*.deb "$build"/relatorios-dev_*.deb)

echo "Checking the packages with lintian ..."
lintian --fail-on error "${packages[@]}" || {
  echo "lintian found errors in the packages" >&2; exit 1; }
echo "Checking that apt can install them and what they depend on ..."
apt-get install --simulate -qq "$(realpath "${packages[0]}")" "$(realpath "${packages[1]}")" >/dev/null

work=$(mktemp -d)
moved="$build.moved-away"
restore() {
  [[ -d $moved ]] && mv "$moved" "$build"
  rm -rf "$work"
}
trap restore EXIT
for package in "${packages[@]}"; do dpkg-deb -x "$package" "$work/root"; done
mv "$build" "$moved"
echo "The build folder is now $moved; running the installed files of $work/root ..."
bash tests/install/check_installed.sh "$work/root/usr" "$(realpath "$moved")"
echo "The packages install and work without the build folder."
