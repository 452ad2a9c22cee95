#!/usr/bin/env bash
# What the browser build needs: Debian's emscripten, chromium, node and npm (with the native
# build's own packages, scripts/deps.sh app), and static WebAssembly builds of the libraries the
# runtime links, made from Debian's source packages into build-web/deps (WEB_DEPS overrides).
# Built once: a stamp names the sources and the recipe (cmake/web-deps). Quiet unless a step
# fails (then the tail of its log). The Debian packages are installed as scripts/deps.sh does
# (as root, through sudo, or it prints the command to run as root); the source packages need no
# root. JOBS bounds the libraries' build (default: the number of processors).
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init web-deps
root=$ROOT
deps=${WEB_DEPS:-$root/build-web/deps}
src=$root/build-web/src
jobs=$JOBS
export NODE_PATH=/usr/share/nodejs  # where Debian's node modules are (emscripten's acorn)

lib_need app web

# The source packages come through an apt state of our own, with deb-src entries made from the
# system's deb ones: nothing of the system's apt set-up is changed, and no root is needed.
apt_state=$src/apt
apt_opts=(-o "Dir::State::Lists=$apt_state/lists" -o "Dir::Cache=$apt_state/cache"
          -o "Dir::Etc::SourceList=$apt_state/sources.list" -o "Dir::Etc::SourceParts=$apt_state/parts"
          -o Debug::NoLocking=1)
source_index() {
    mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/parts"
    { grep -hsE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true; } |
        sed 's/^deb /deb-src /' >"$apt_state/sources.list"
    rm -f "$apt_state/parts/"*
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_state/parts/$(basename "$f")"
    done
    # A source without deb-src entries (a third party's) only warns; what matters is whether
    # each library's source is then found, which fetch says.
    apt-get "${apt_opts[@]}" update >"$src/logs/apt-sources.log" 2>&1 || true
}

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
        (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq \
            "$name${version:+=$version}" >"logs/$name.fetch" 2>&1) || true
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
    mkdir -p "$src/logs"
    source_index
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
