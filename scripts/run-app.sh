#!/usr/bin/env bash
# Sets everything up and runs the app: installs missing Debian packages, builds, then starts
# kidney-app in a window (or says why it cannot where there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/kidney-app ]; then
    exec build/kidney-app "$@"
fi
# Until the window front end exists: play the sample movie headless with a short script.
build/reel-tool pack docs/example build/example.reel
exec build/reel-tool run build/example.reel --script docs/example/walk.txt
