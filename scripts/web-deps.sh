#!/usr/bin/env bash
# What the browser build needs: Debian's emscripten, chromium, node and npm (with the native
# build's own packages, scripts/deps.sh app), and static WebAssembly builds of the libraries the
# runtime links, made from Debian's source packages into build-web/deps (WEB_DEPS overrides).
# Each library is built once: a stamp names the source it was built from. Quiet unless a step
# fails (then the tail of its log). As root it runs apt-get itself, else through sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${WEB_DEPS:-$root/build-web/deps}
src=$root/build-web/src
jobs=${WEB_DEPS_JOBS:-4}
export NODE_PATH=/usr/share/nodejs  # where Debian's node modules are (emscripten's acorn)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

"$root/scripts/deps.sh" app

# The packages, by the program wanted of each (a machine may have node and npm from elsewhere).
missing=()
for wanted in emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev \
    rsvg-convert:librsvg2-bin; do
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

autotools_flags=(--host=wasm32-unknown-linux "--prefix=$deps" --disable-shared --enable-static)
# Tells pkg-config inside emconfigure where the libraries built so far are.
export EM_PKG_CONFIG_PATH=$deps/lib/pkgconfig

build_zlib() {
    emconfigure ./configure --static "--prefix=$deps"
    emmake make -j"$jobs" libz.a
    emmake make install
}
build_libogg() {
    emconfigure ./configure "${autotools_flags[@]}" CFLAGS=-O2
    emmake make -j"$jobs" install
}
build_opus() {
    emconfigure ./configure "${autotools_flags[@]}" --disable-doc --disable-extra-programs \
        --disable-rtcd --disable-intrinsics --disable-stack-protector CFLAGS=-O2
    emmake make -j"$jobs" install
}
build_pixman() {
    emconfigure ./configure "${autotools_flags[@]}" --disable-openmp --disable-loongson-mmi \
        --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd \
        --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
        --disable-gcc-inline-asm --disable-timers --disable-gtk --disable-libpng CFLAGS=-O2
    emmake make -C pixman -j"$jobs" install
    emmake make install-pkgconfigDATA
}
build_libpng1.6() {
    emconfigure ./configure "${autotools_flags[@]}" --disable-tools \
        --disable-hardware-optimizations "CPPFLAGS=-I$deps/include" "LDFLAGS=-L$deps/lib" \
        CFLAGS=-O2
    emmake make -j"$jobs" libpng16.la
    emmake make install-libLTLIBRARIES install-pkgincludeHEADERS \
        install-nodist_pkgincludeHEADERS install-pkgconfigDATA install-header-links \
        install-library-links
}
build_opusfile() {
    emconfigure ./configure "${autotools_flags[@]}" --disable-http --disable-examples \
        --disable-doc "DEPS_CFLAGS=-I$deps/include -I$deps/include/opus" \
        "DEPS_LIBS=-L$deps/lib -logg -lopus" CFLAGS=-O2
    emmake make -j"$jobs" install
}
build_libzip() {
    emcmake cmake -S . -B build -DCMAKE_CROSSCOMPILING_EMULATOR= \
        "-DCMAKE_INSTALL_PREFIX=$deps" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF "-DZLIB_INCLUDE_DIR=$deps/include" "-DZLIB_LIBRARY=$deps/lib/libz.a" \
        -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE
    cmake --build build -j"$jobs"
    cmake --install build
}
build_cairo() {
    # The image backend only: no fonts but cairo's own, no threads, no other surfaces.
    local off=()
    for feature in ft fc xlib xlib-xrender xcb xcb-shm qt quartz win32 os2 beos drm gallium \
        gl glesv2 glesv3 cogl directfb vg egl glx wgl script ps pdf svg tee xml gobject trace \
        interpreter symbol-lookup full-testing valgrind pthread atomic gtk-doc; do
        off+=("--disable-$feature")
    done
    emconfigure ./configure "${autotools_flags[@]}" --enable-png "${off[@]}" \
        ax_cv_c_float_words_bigendian=no png_REQUIRES=libpng16 CFLAGS="-O2 -DCAIRO_NO_MUTEX=1"
    emmake make -C src -j"$jobs" libcairo.la
    emmake make -C src install-libLTLIBRARIES install-cairoincludeHEADERS \
        install-nodist_cairoincludeHEADERS
}

# build NAME [VERSION...]: fetches and builds NAME unless its stamp names the same source.
build() {
    local name=$1
    local stamp=$deps/stamps/$name
    local log=$src/logs/$name.log
    local tarball
    # The newest source's name without downloading it: the stamp is checked first.
    if [ -f "$stamp" ] && [ -f "$src/$(cat "$stamp")" ]; then
        return 0
    fi
    tarball=$(fetch "$@") || return 1
    # Started apart, not as a condition, so that its first failing command ends it.
    (cd "$src/$name" && "build_$name") >"$log" 2>&1 &
    if ! wait $!; then
        echo "web-deps: building $name failed; the end of $log:" >&2
        tail -30 "$log" >&2
        return 1
    fi
    echo "$tarball" >"$stamp"
}

# In waves, each library beside the others of its wave (configure scripts run one process at
# a time, so two at once use two cores).
wave() {
    local pids=() failed=0
    for spec in "$@"; do
        # shellcheck disable=SC2086
        build $spec &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    return $failed
}
start=$(date +%s)
wave "zlib 1:1.2.13.dfsg-1" libogg opus pixman
wave "libpng1.6 1.6.39-2+deb12u5 1.6.39-2" opusfile libzip
wave cairo
elapsed=$(($(date +%s) - start))
if [ "$elapsed" -gt 5 ]; then
    echo "web-deps: the WebAssembly libraries are in $deps (${elapsed} s)"
fi
