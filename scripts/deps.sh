#!/usr/bin/env bash
# Installs the Debian packages that are missing for the build.
#
#   deps.sh        everything: the app, its package, and the tests' tool chain
#   deps.sh app    only what building and running the app and making its package need
#
# As root it runs apt-get itself, as another user through sudo; where neither is possible it
# prints the one command to run as root and exits 1.
set -euo pipefail
app_packages=(
    build-essential cmake pkg-config
    libzip-dev nlohmann-json3-dev
    librsvg2-dev libcairo2-dev libopusfile-dev libopus-dev libsdl2-dev libpng-dev
    espeak-ng opus-tools sox fonts-dejavu-core python3
)
test_packages=(
    git zipcmp zipmerge ziptool
    libgtest-dev libgmock-dev libbenchmark-dev googletest
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-apps imagemagick lintian
)
case "${1:-all}" in
    app) packages=("${app_packages[@]}") ;;
    all) packages=("${app_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: deps.sh [app|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "deps.sh: run this as root (e.g. after 'su -'), then run this script again:" >&2
    echo "apt-get update && ${install[*]}"
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" "${install[@]}" -qq
