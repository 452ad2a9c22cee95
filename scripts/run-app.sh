#!/usr/bin/env bash
# Sets everything up and runs the app: installs the Debian packages the app needs where missing,
# builds the app, its tools and its package (no tests, no benchmarks), then starts kidney-app full
# screen; where there is no display it says so in one line. JOBS sets the build's parallel jobs
# (default: the number of processors). Arguments go to kidney-app (e.g. --windowed 1024x768).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh app
jobs=${JOBS:-$(nproc)}
cmake --preset default >/dev/null
cmake --build build -j"$jobs" --target app_install
exec build/kidney-app "$@"
