#!/bin/sh
# Builds the Debian package from the build tree into a folder of its own and runs lintian on it:
# no error and no warning may be left.
#   deb_lintian.sh BUILD_DIR OUT_DIR
set -eu
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# Configured without a maintainer, cpack asks for one in one line and makes no package.
if ! grep -q '^KIDNEY_MAINTAINER:STRING=.' "$build/CMakeCache.txt"; then
    if env -u DEBFULLNAME -u DEBEMAIL cpack --config "$build/CPackConfig.cmake" -G DEB \
            -B "$out/asked" >"$out/asked.log" 2>&1 ||
            ! grep -q 'kidney-app: the Debian package needs its maintainer' "$out/asked.log"; then
        cat "$out/asked.log"; echo "cpack without a maintainer did not ask for one"; exit 1
    fi
fi
DEBFULLNAME=${DEBFULLNAME:-Kidney app test build} DEBEMAIL=${DEBEMAIL:-kidney-app@example.org} \
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
# Root is how CI runs; lintian only warns about it on its standard error.
lintian --fail-on error,warning --display-level ">=warning" "$deb"
# What the package must carry beyond lintian's own checks.
listing=$(dpkg-deb -c "$deb")
for f in usr/bin/kidney-app usr/bin/reel-tool usr/bin/kidney-check usr/bin/kidney-run \
         usr/share/man/man1/kidney-app.1.gz usr/share/man/man1/reel-tool.1.gz \
         usr/share/man/man1/kidney-check.1.gz usr/share/man/man1/kidney-run.1.gz \
         usr/share/doc/kidney-app/copyright usr/share/doc/kidney-app/movie-format.md.gz \
         usr/share/doc/kidney-app/example/movie.json usr/share/kidney-app/package/CREDITS.txt; do
    echo "$listing" | grep -q "\./$f\$" || { echo "missing from the package: $f"; exit 1; }
done
# Every file a manual page names is in the package.
for page in $(echo "$listing" | grep -o 'usr/share/man/man1/[^ ]*\.gz'); do
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./$page" | gzip -dc |
        grep -o '/usr/share/[a-z/.-]*' | sed 's|/$||' | while read -r named; do
            echo "$listing" | grep -q "\.$named/\?\$" ||
                { echo "$page names $named, which the package lacks"; exit 1; }
        done
done
# The installed tools find the installed package (../share/kidney-app/package from them).
dpkg-deb -x "$deb" "$out/root"
printf 'tap start_btn\ntick 30\nstate menu_btn\n' | "$out/root/usr/bin/kidney-run" >"$out/run.txt" 2>&1 ||
    { cat "$out/run.txt"; echo "the installed kidney-run cannot play the installed package"; exit 1; }
echo "lintian: $(basename "$deb") clean"
