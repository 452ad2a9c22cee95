#!/bin/sh
# The site's last step: puts the page's own files into SITE (which already holds kidney.js,
# kidney.wasm and package/), makes the icons from the app's own icon, and writes the service
# worker with the site's content hash and the list of files it keeps for offline use.
#
#   web/assemble.sh SITE
set -eu

site=${1:?usage: web/assemble.sh SITE}
here=$(cd "$(dirname "$0")" && pwd)
icon=$here/../app/desktop/kidney-app.svg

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

cp "$here/index.html" "$here/app.js" "$here/mix-worklet.js" "$here/app.webmanifest" "$site/"
mkdir -p "$site/icons"
cp "$icon" "$site/icons/icon.svg"
for size in 180 192 512; do
    rsvg-convert -w $size -h $size "$icon" -o "$site/icons/icon-$size.png"
done

# Every file but the worker itself, in a fixed order; the hash covers their names and bytes.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
if printf '%s\n' "$files" | grep -q "[\"'\\\\]"; then
    echo "assemble.sh: a file name in $site holds a quote or a backslash" >&2
    exit 1
fi
version=$(cd "$site" && printf '%s\n' "$files" | while read -r f; do
    printf '%s\n' "$f"
    sha256sum "$f"
done | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | sed "s|.*|'&'|" | paste -sd, - | sed 's|,|, |g')
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$here/sw.js" >"$site/sw.js"
echo "site $site: version $version, $(printf '%s\n' "$files" | wc -l) files"
