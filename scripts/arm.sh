#!/usr/bin/env bash
# The 64-bit ARM build: installs Debian's cross compiler, qemu user emulation and the arm64
# libraries where missing, cross-builds reel, the app and the tests (preset `arm64`, in
# build-arm64/), and runs the test suite under qemu, where the app reports "ARM" and the
# scripts of tests/arm/ walk every topic to a quit by the back key or the background.
#
# The app package is not built again for ARM: the native build's (build/package) is used, and
# built first where it is missing. Arguments go to ctest (`-LE LABEL`, `-R REGEX`, ...). Prints
# how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS
timings=()
step_start=$SECONDS
step_done() {
    timings+=("$(printf '%-8s %4d s' "$1" $((SECONDS - step_start)))")
    step_start=$SECONDS
}

# Native tools and libraries: the package is built natively.
./scripts/deps.sh

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
packages=(
    g++-aarch64-linux-gnu qemu-user-static
    libzip-dev:arm64 nlohmann-json3-dev librsvg2-dev:arm64 libcairo2-dev:arm64
    libopusfile-dev:arm64 libopus-dev:arm64 libsdl2-dev:arm64 libpng-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64
)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    # The arm64 libraries must match their amd64 twins' versions (multiarch), so this may
    # upgrade a few amd64 libraries to the same point release.
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
step_done install

# The package, from the native build (cheap when it is up to date).
cmake --preset default >/dev/null
cmake --build build -j"$jobs" --target app_package
step_done package

cmake --preset arm64 >/dev/null
cmake --build build-arm64 -j"$jobs"
step_done build

status=0
ctest --test-dir build-arm64 --output-on-failure -j"$jobs" "$@" || status=$?
step_done test

echo "arm.sh: $([ $status -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - started)) s on $jobs cores:"
printf '  %s\n' "${timings[@]}"
exit "$status"
