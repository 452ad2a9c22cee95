#!/usr/bin/env bash
# Sets everything up and runs every test: installs missing Debian packages, builds (with the
# app package), runs the test suite, then the browser tests (scripts/test-web.sh: the site
# built with emscripten, driven in headless Chromium against this build's runner and package).
# JOBS sets the parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=${JOBS:-$(nproc)}
cmake --preset default -DREEL_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
JOBS=$jobs ./scripts/test-web.sh
