#!/usr/bin/env bash
# Sets everything up and runs every test: installs missing Debian packages, builds (with the
# app package), runs the test suite, then the browser tests (scripts/test-web.sh: the site
# built with emscripten, driven in headless Chromium against this build's runner and package).
# JOBS sets the parallel jobs (default: the number of processors). Warnings are errors here, as
# in the project's CI. The installation's and the build's output go to build/logs/.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init test
cd "$ROOT"
lib_need app test web
lib_quietly "$LOGS/configure.log" "configuring the build" \
    cmake --preset default -DREEL_TESTS=ON -DREEL_WERROR=ON || exit 1
lib_build build "the app, its package, the tools, tests and benchmarks"
# ctest pads every line to the longest test name: the padding goes.
ctest --test-dir build --output-on-failure -j"$JOBS" | sed -u -E 's/ \.{3,} +/  /'
./scripts/test-web.sh
