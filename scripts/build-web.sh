#!/usr/bin/env bash
# Builds the app for the browser into build-web/site: plain static files any web server can
# host. The WebAssembly libraries come from scripts/web-deps.sh, the app's package from the
# native build (build/, brought up to date here), with the text of its pictures outlined.
#
#   build-web.sh            libraries, WebAssembly build, site
#   JOBS=N build-web.sh     N compile jobs (default 4)
set -euo pipefail
export LIB_FIRST=${LIB_FIRST:-$(basename "$0")}  # named when a package is missing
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
cmake --build build -j"$jobs" --target app_package kidney-run >/dev/null

# The WebAssembly build.
if [ ! -f build-web/cmake/CMakeCache.txt ]; then
    cmake --preset web >/dev/null
fi
cmake --build build-web/cmake -j"$jobs" >/dev/null

# The site: the module, the package, then the page's own files (web/assemble.sh: the page,
# its icons, and the service worker named after the site's content). Everything but the
# package (brought up to date movie by movie) is written afresh.
mkdir -p "$site"
find "$site" -mindepth 1 -maxdepth 1 ! -name package -exec rm -rf {} +
for f in kidney.js kidney.wasm; do
    if [ -f "build-web/cmake/$f" ]; then
        cp "build-web/cmake/$f" "$site/"
    fi
done
python3 scripts/web_package.py build/package "$site/package" --lines build/recording-script.csv
# The install dialogue's screenshots: the title and the menu as the runner draws them.
shots=$root/build-web/screenshots
mkdir -p "$shots"
printf 'tick 30\nscreenshot %s/title.png\ntap start_btn\ntick 40\nscreenshot %s/menu.png\n' \
    "$shots" "$shots" | build/kidney-run --package build/package >/dev/null
SCREENSHOTS=$shots sh web/assemble.sh "$site" >/dev/null

files=$(find "$site" -type f ! -name '*.br' | wc -l)
bytes=$(find "$site" -type f ! -name '*.br' -printf '%s\n' | awk '{s += $1} END {print s}')
gzipped=$(find "$site" -type f ! -name '*.br' -print0 | xargs -0 -n1 sh -c 'gzip -9c "$0" | wc -c' |
    awk '{s += $1} END {print s}')
echo "build-web: the site is in $site ($files files, $((bytes / 1024)) KiB, $((gzipped / 1024)) KiB gzipped)"
