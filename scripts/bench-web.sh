#!/usr/bin/env bash
# The page on a family's tablet, measured: tests/web/bench.mjs (Chromium 4 x slower at
# 2048 x 1536 on the real clock, the walk of every topic, the renderer's memory after it, a first
# visit on a slow link; the same walk in WebKit and Firefox where they run). A benchmark, not a
# test: it prints its figures and which aims they meet, and fails only when the walk cannot be
# done. Builds the site first (scripts/build-web.sh) and installs the test tools as
# scripts/test-web.sh does.
#
#   scripts/bench-web.sh [bench.mjs options]     e.g. --topics 1,2 --compose webgl --no-engines
#
# On BENCH_CORES (default 0,1) through taskset; writes build-web/test/bench.json.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
    -h | --help)
        echo "usage: bench-web.sh [--rate N] [--scale S] [--topics 1,2] [--compose webgl|2d|pixels]"
        echo "                    [--engines webkit,firefox | --no-engines] [--no-slow-link] [--out FILE]"
        exit 0 ;;
esac

./scripts/build-web.sh
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
    ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-lock.json)
fi
exec taskset -c "${BENCH_CORES:-0,1}" node tests/web/bench.mjs "$@"
