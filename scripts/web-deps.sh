#!/usr/bin/env bash
# What the browser build and its tests need: Debian's emscripten, chromium, firefox-esr,
# webkit2gtk-driver, xvfb, node and npm (with the native
# build's own packages, scripts/deps.sh app), and static WebAssembly builds of the libraries the
# runtime links, made from Debian's source packages into build-web/deps (WEB_DEPS overrides).
# Built once: a stamp names the sources and the recipe (cmake/web-deps). Quiet unless a step
# fails (then the tail of its log). As root it runs apt-get itself, else through sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${WEB_DEPS:-$root/build-web/deps}
src=$root/build-web/src
jobs=${WEB_DEPS_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # where Debian's node modules are (emscripten's acorn)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

"$root/scripts/deps.sh" app

# The packages, by the program wanted of each (a machine may have node and npm from elsewhere).
missing=()
# The browser tests' other two engines: Firefox ESR, and WebKitGTK's MiniBrowser with its
# WebDriver (under Xvfb).
for wanted in emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev \
    rsvg-convert:librsvg2-bin firefox-esr:firefox-esr WebKitWebDriver:webkit2gtk-driver \
    Xvfb:xvfb; do
    command -v "${wanted%%:*}" >/dev/null 2>&1 || missing+=("${wanted#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "web-deps: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null
fi

# The source packages: apt-get source needs deb-src entries.
have_sources() {
    grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*
}
if ! have_sources; then
    echo "web-deps: adding deb-src entries"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && "${as_root[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${as_root[@]}" tee -a /etc/apt/sources.list >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
fi

mkdir -p "$deps/lib" "$deps/include" "$deps/stamps" "$src/logs"
# Header-only: the system's copy.
if [ ! -d "$deps/include/nlohmann" ]; then
    cp -r /usr/include/nlohmann "$deps/include/"
fi

# fetch NAME [VERSION...]: the upstream tarball of Debian's source package NAME (its newest
# version, else the versions given, for an archive that lacks the newest one's files), unpacked
# into $src/NAME; prints the tarball's name. Debian's patches are left out: none matters for
# a static library in a browser.
fetch() {
    local name=$1
    shift
    local tarball
    for version in "" "$@"; do
        (cd "$src" && apt-get source --download-only -qq "$name${version:+=$version}" \
            >"logs/$name.fetch" 2>&1) || true
        tarball=$(cd "$src" && ls -t ${name}_*.orig.tar.* 2>/dev/null | head -1 || true)
        [ -n "$tarball" ] && break
    done
    if [ -z "$tarball" ]; then
        echo "web-deps: cannot download the source of $name" >&2
        cat "$src/logs/$name.fetch" >&2
        return 1
    fi
    rm -rf "${src:?}/$name"
    mkdir -p "$src/$name"
    tar -xf "$src/$tarball" -C "$src/$name" --strip-components=1
    echo "$tarball"
}

# The sources, fetched and unpacked once: the stamp names every tarball, and the build below
# uses what is unpacked.
libraries=("zlib 1:1.2.13.dfsg-1" libogg opus opusfile libzip pixman "libpng1.6 1.6.39-2+deb12u5 1.6.39-2" cairo)
fetch_all() {
    local tarballs=()
    for spec in "${libraries[@]}"; do
        # shellcheck disable=SC2086
        tarballs+=("$(fetch $spec)") || return 1
    done
    printf '%s\n' "${tarballs[@]}" >"$deps/stamps/sources"
}
sources_unpacked() {
    [ -f "$deps/stamps/sources" ] || return 1
    for name in zlib libogg opus opusfile libzip pixman libpng1.6 cairo; do
        [ -d "$src/$name" ] || return 1
    done
}

# What the build is made from: the project of cmake/web-deps and the sources it compiles.
recipe() {
    cat "$deps/stamps/sources"
    find "$root/cmake/web-deps" "$root/scripts/web-deps.sh" -type f -print0 | sort -z |
        xargs -0 sha256sum | cut -c1-64
}
start=$(date +%s)
if ! sources_unpacked; then
    fetch_all
fi
if [ ! -f "$deps/stamps/built" ] || [ "$(recipe | sha256sum)" != "$(cat "$deps/stamps/built")" ]; then
    log=$src/logs/build.log
    # Started apart, not as a condition, so that its first failing command ends it.
    (
        # Compiled by the clang that emcc drives, with the flags emcc gives it (`emcc
        # --cflags`): emcc's own start-up for each of some 430 small files took twice as long
        # as compiling them. Only static libraries are made, so nothing is linked here.
        cmake -S "$root/cmake/web-deps" -B "$src/build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_SYSTEM_NAME=Generic -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
            -DCMAKE_C_COMPILER=clang-14 -DCMAKE_AR=/usr/bin/llvm-ar-14 \
            -DCMAKE_RANLIB=/usr/bin/llvm-ranlib-14 "-DCMAKE_C_FLAGS=$(emcc --cflags)" \
            "-DWEB_SOURCES=$src" "-DCMAKE_INSTALL_PREFIX=$deps"
        cmake --build "$src/build" -j"$jobs"
        cmake --install "$src/build"
    ) >"$log" 2>&1 &
    if ! wait $!; then
        echo "web-deps: building the libraries failed; the end of $log:" >&2
        tail -30 "$log" >&2
        exit 1
    fi
    recipe | sha256sum >"$deps/stamps/built"
fi
elapsed=$(($(date +%s) - start))
if [ "$elapsed" -gt 5 ]; then
    echo "web-deps: the WebAssembly libraries are in $deps (${elapsed} s)"
fi
