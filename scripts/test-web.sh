#!/usr/bin/env bash
# The browser tests: builds the site (scripts/build-web.sh, which installs emscripten, chromium
# and node where missing), installs puppeteer-core from npm into tests/web/node_modules (the
# system's /usr/bin/chromium drives the page; no browser is downloaded), and runs
# tests/web/web.test.mjs in one headless Chromium against the site served on localhost, then
# tests/web/engines.test.mjs: a walk in Chromium, WebKit (MiniBrowser under Xvfb) and Firefox.
# The native build's runner and package (build/) are the reference; they are built first
# where missing.
#
#   scripts/test-web.sh            the tests
#   scripts/test-web.sh figures    the page's figures (load to title, transfer, ticks, memory),
#                                  on 2 cores: FIGURE_CORES (default 0,1) for taskset
#
# Pictures and diagnostics go to build-web/test/.
set -euo pipefail
export LIB_FIRST=${LIB_FIRST:-$(basename "$0")}  # named when a package is missing
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

./scripts/build-web.sh

# The reference: the native runner and its package (cheap when up to date).
if [ ! -x build/kidney-run ] || [ ! -f build/package/shell.reel ]; then
    ./scripts/deps.sh app
    cmake --preset default >/dev/null
    cmake --build build -j"$jobs" --target kidney-run app_package
fi

# puppeteer-core at the version the lock file pins, installed again only when it changes.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
    mkdir -p build/logs
    if ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >build/logs/npm.log 2>&1; then
        cat build/logs/npm.log >&2
        if grep -qE 'SELF_SIGNED_CERT|UNABLE_TO_GET_ISSUER_CERT|CERT_' build/logs/npm.log; then
            echo "test-web: npm does not trust this network's certificate (a network that inspects TLS); give it the network's CA file: npm config set cafile /path/to/ca.pem (or NODE_EXTRA_CA_CERTS=/path/to/ca.pem), then run again" >&2
        else
            echo "test-web: npm could not install puppeteer-core from the npm registry (the whole log: build/logs/npm.log)" >&2
        fi
        exit 1
    fi
    cp tests/web/package-lock.json tests/web/node_modules/.installed-lock.json
fi

case "${1:-tests}" in
    figures) exec taskset -c "${FIGURE_CORES:-0,1}" node tests/web/figures.mjs ;;
    tests) exec node --test --test-concurrency=1 --test-reporter=spec tests/web/verified-fetch.test.mjs tests/web/web.test.mjs \
        tests/web/engines.test.mjs ;;
    *) echo "usage: $0 [tests|figures]" >&2; exit 2 ;;
esac
