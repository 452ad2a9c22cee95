#!/bin/sh
# The site's last step: puts the page's own files into SITE (which already holds kidney.js,
# kidney.wasm and package/), makes the icons from the app's own icon (opaque, and a maskable
# one with room around the picture), copies the install dialogue's screenshots where
# SCREENSHOTS names a folder of them, writes the site's list of files (files.json) and the
# service worker named after the site's version (site_files.py), and the brotli copies of its
# text and WebAssembly for servers that send them (precompress.mjs).
#
#   [SCREENSHOTS=DIR] web/assemble.sh SITE
set -eu

site=${1:?usage: web/assemble.sh SITE}
here=$(cd "$(dirname "$0")" && pwd)
icon=$here/../app/desktop/kidney-app.svg
tile='#fdf3e1'  # the icon's own tile colour, to its edges: no transparent corners

for file in kidney.js kidney.wasm package/shell.reel; do
    if [ ! -f "$site/$file" ]; then
        echo "assemble.sh: $site/$file is missing (build the app and its package first)" >&2
        exit 1
    fi
done
if ! command -v rsvg-convert >/dev/null; then
    echo "assemble.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
    exit 1
fi

cp "$here/index.html" "$here/page.css" "$here/app.js" "$here/boot.js" "$here/offline.js" \
    "$here/access.js" "$here/verified-fetch.js" "$here/mix-worklet.js" "$here/app.webmanifest" \
    "$site/"
rm -rf "$site/icons" "$site/screenshots"
mkdir -p "$site/icons"
cp "$icon" "$site/icons/icon.svg"
for size in 180 192 512; do
    rsvg-convert -w $size -h $size -b "$tile" "$icon" -o "$site/icons/icon-$size.png"
done
# Maskable: the picture within the middle 80 %, which every mask shape keeps.
body=$(sed -e '1d' -e '$d' "$icon")
printf '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
<rect width="256" height="256" fill="%s"/><g transform="translate(25.6 25.6) scale(0.8)">%s</g></svg>\n' \
    "$tile" "$body" | rsvg-convert -w 512 -h 512 -o "$site/icons/maskable-512.png"
if [ -n "${SCREENSHOTS:-}" ] && [ -d "$SCREENSHOTS" ]; then
    mkdir -p "$site/screenshots"
    cp "$SCREENSHOTS"/*.png "$site/screenshots/"
fi

python3 "$here/site_files.py" "$site" --sw "$here/sw.js" | {
    read -r version files
    echo "site $site: version $version, $files files listed"
}
node "$here/precompress.mjs" "$site"
