#!/bin/sh
# Builds the Debian package from the build tree into a folder of its own and runs lintian on it:
# no error and no warning may be left.
#   deb_lintian.sh BUILD_DIR OUT_DIR
set -eu
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
# Root is how CI runs; lintian only warns about it on its standard error.
lintian --fail-on error,warning --display-level ">=warning" "$deb"
# What the package must carry beyond lintian's own checks.
listing=$(dpkg-deb -c "$deb")
for f in usr/share/man/man1/kidney-app.1.gz usr/share/man/man1/reel-tool.1.gz usr/share/man/man1/kidney-check.1.gz \
         usr/share/doc/kidney-app/copyright usr/share/kidney-app/package/CREDITS.txt; do
    echo "$listing" | grep -q "\./$f\$" || { echo "missing from the package: $f"; exit 1; }
done
echo "lintian: $(basename "$deb") clean"
