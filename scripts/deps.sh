#!/usr/bin/env bash
# Installs the Debian packages the build, the content and the tests need, where any is missing.
set -euo pipefail
packages=(
    build-essential cmake pkg-config git
    libzip-dev zipcmp zipmerge ziptool nlohmann-json3-dev
    librsvg2-dev libcairo2-dev libopusfile-dev libopus-dev libsdl2-dev libpng-dev
    espeak-ng opus-tools fonts-dejavu-core python3
    libgtest-dev libgmock-dev libbenchmark-dev googletest
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-apps sox imagemagick
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
