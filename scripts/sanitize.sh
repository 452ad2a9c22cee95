#!/usr/bin/env bash
# Builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs the test suite once.
# JOBS sets the parallel jobs (default: the number of processors).
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init sanitize
cd "$ROOT"
lib_need app test
jobs=$JOBS
lib_quietly "$LOGS/configure-asan.log" "configuring the build" cmake --preset asan -DREEL_WERROR=ON ||
    exit 1
lib_build build-asan "the build under the sanitizers"
# The leak sanitizer's list of suppressions used would add lines to what programs print on
# standard error, which tests of their one-line faults count.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=print_suppressions=0 ctest --test-dir build-asan --output-on-failure -j"$jobs" | sed -u -E 's/ \.{3,} +/  /'
