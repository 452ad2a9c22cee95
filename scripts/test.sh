#!/usr/bin/env bash
# Sets everything up and runs every test: installs missing Debian packages, builds (with the
# app package), runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
