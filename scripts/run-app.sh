#!/usr/bin/env bash
# Sets everything up and runs the app: installs the Debian packages the app needs where missing,
# builds the app, its tools and its package (no tests, no benchmarks), then starts kidney-app full
# screen; where there is no display it says so in one line. JOBS sets the build's parallel jobs
# (default: the number of processors). Arguments go to kidney-app (e.g. --windowed 1024x768).
# The installation's and the build's output go to build/logs/; a failure shows what failed.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init run-app
cd "$ROOT"
lib_need app
lib_quietly "$LOGS/configure.log" "configuring the build" cmake --preset default || exit 1
lib_build build "the app and its package" --target app_install
exec build/kidney-app "$@"
