#!/usr/bin/env bash
# Builds the app for the browser into build-web/site: plain static files any web server can
# host. The WebAssembly libraries come from scripts/web-deps.sh, the app's package from the
# native build (build/, brought up to date here), with the text of its pictures outlined.
#
#   build-web.sh            libraries, WebAssembly build, site
#   JOBS=N build-web.sh     N compile jobs (default 4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-4}
site=$root/build-web/site
export NODE_PATH=/usr/share/nodejs
cd "$root"

scripts/web-deps.sh

# The package, as the native build makes it (its content tools run on this machine).
if [ ! -f build/CMakeCache.txt ]; then
    cmake --preset default >/dev/null
fi
cmake --build build -j"$jobs" --target app_package >/dev/null

# The WebAssembly build.
if [ ! -f build-web/cmake/CMakeCache.txt ]; then
    cmake --preset web >/dev/null
fi
cmake --build build-web/cmake -j"$jobs" >/dev/null

# The site: the page (web/), the module, the package. Everything but the package (which is
# brought up to date movie by movie) is written afresh.
mkdir -p "$site"
find "$site" -mindepth 1 -maxdepth 1 ! -name package -exec rm -rf {} +
if [ -d web ]; then
    cp -r web/. "$site/"
fi
for f in kidney.js kidney.wasm; do
    if [ -f "build-web/cmake/$f" ]; then
        cp "build-web/cmake/$f" "$site/"
    fi
done
python3 scripts/web_package.py build/package "$site/package"

# A new site replaces what a browser keeps of the old one: the service worker names its cache
# after the site's content.
if [ -f "$site/sw.js" ] && grep -q '@SITE_VERSION@' "$site/sw.js"; then
    version=$(cd "$site" && find . -type f ! -name sw.js -print0 | sort -z |
        xargs -0 sha256sum | sha256sum | cut -c1-16)
    sed -i "s/@SITE_VERSION@/$version/g" "$site/sw.js"
fi

files=$(find "$site" -type f | wc -l)
bytes=$(du -sb "$site" | cut -f1)
gzipped=$(find "$site" -type f -print0 | xargs -0 -n1 sh -c 'gzip -9c "$0" | wc -c' |
    awk '{s += $1} END {print s}')
echo "build-web: the site is in $site ($files files, $((bytes / 1024)) KiB, $((gzipped / 1024)) KiB gzipped)"
