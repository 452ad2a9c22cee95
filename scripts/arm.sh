#!/usr/bin/env bash
# The 64-bit ARM build: installs Debian's cross compiler, qemu user emulation and the arm64
# libraries where missing, cross-builds reel, the app and the tests (preset `arm64`, in
# build-arm64/), and runs the test suite under qemu, where the app reports "ARM" and the walks
# of tests/arm/walks.cmake go through every topic to a quit by the back key or the background.
#
# The app package is not built again for ARM: the native build's (build/package) is used, and
# built first where it is missing. Arguments go to ctest (`-LE LABEL`, `-R REGEX`, ...). Prints
# how long each step took.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init arm
cd "$ROOT"
jobs=$JOBS
started=$SECONDS
timings=()
step_start=$SECONDS
step_done() {
    timings+=("$(printf '%-8s %4d s' "$1" $((SECONDS - step_start)))")
    step_start=$SECONDS
}

# Native tools and libraries: the package is built natively.
lib_need app test

packages=(
    g++-aarch64-linux-gnu qemu-user-static
    libzip-dev:arm64 nlohmann-json3-dev librsvg2-dev:arm64 libcairo2-dev:arm64
    libopusfile-dev:arm64 libopus-dev:arm64 libsdl2-dev:arm64 libpng-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    # The arm64 libraries must match their amd64 twins' versions (multiarch), so this may
    # upgrade a few amd64 libraries to the same point release.
    prepare="dpkg --add-architecture arm64"
    if ! how=$(lib_how_root); then
        echo "arm: ${#missing[@]} Debian packages for the ARM build are missing and $how; as root, run:" >&2
        echo "$prepare && apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
    lib_install "$how" "$prepare" "${missing[@]}"
fi
step_done install

# The package, from the native build (cheap when it is up to date).
lib_quietly "$LOGS/configure.log" "configuring the build" cmake --preset default || exit 1
lib_build build "the app package" --target app_package
step_done package

lib_quietly "$LOGS/configure-arm64.log" "configuring the ARM build" \
    cmake --preset arm64 -DREEL_WERROR=ON || exit 1
lib_build build-arm64 "the ARM build"
step_done build

status=0
ctest --test-dir build-arm64 --output-on-failure -j"$jobs" "$@" | sed -u -E 's/ \.{3,} +/  /' || status=$?
step_done test

echo "arm.sh: $([ $status -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - started)) s on $jobs cores:"
printf '  %s\n' "${timings[@]}"
exit "$status"
