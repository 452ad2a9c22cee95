#!/usr/bin/env bash
# Builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs the test suite once.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build build-asan -j"$jobs"
# The leak sanitizer's list of suppressions used would add lines to what programs print on
# standard error, which tests of their one-line faults count.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=print_suppressions=0 ctest --test-dir build-asan --output-on-failure -j"$jobs"
