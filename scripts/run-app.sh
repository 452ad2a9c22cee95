#!/usr/bin/env bash
# Sets everything up and runs the app: installs missing Debian packages, builds (with the app
# package), then starts kidney-app full screen; where there is no display it says so in one line.
# Arguments go to kidney-app (e.g. --windowed 1024x768).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"
exec build/kidney-app "$@"
