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
lintian --fail-on error --suppress-tags-from-file /dev/null "${packages[@]}" || {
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

export QT_QPA_PLATFORM=offscreen RELATORIOS_PASSWORD=demo
cmake -S tests/install/host_project -B "$work/host-build" -DCMAKE_PREFIX_PATH="$work/root/usr" >"$work/host.log" 2>&1 &&
  cmake --build "$work/host-build" >>"$work/host.log" 2>&1 || { tail -n 30 "$work/host.log" >&2; exit 1; }
"$work/root/usr/bin/relatorios" demo-db "$work/db" --lots 300 >/dev/null 2>&1
"$work/host-build/outside_host" "$work/db" demo 1
PKG_CONFIG_PATH=$(dirname "$(find "$work/root" -name relatorios.pc)") pkg-config --exists relatorios
echo "The packages install and work without the build folder."
