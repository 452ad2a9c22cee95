#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, ASan + UBSan) and runs each for
# SECONDS seconds (default 60) on a copy of its seed corpus, so the committed seeds stay as
# they are. Exits non-zero when a target crashes, leaks, times out or runs out of memory; the
# input that did it is kept in the run's folder, whose name is printed.
#
# Target fuzz/NAME_fuzz.cpp takes its seeds from fuzz/corpus/NAME/ or, failing that, from
# fuzz/corpus/<first word of NAME>/, plus what the app package offers it where one has been
# built (KIDNEY_PACKAGE, default build/package): its movie files, their movie.json, pictures
# and sounds. fuzz/NAME.dict, where present, is its dictionary; fuzz/NAME.options, where
# present, holds further libFuzzer flags, one a line. fuzz/lsan.supp lists the leaks of
# third-party libraries that are not ours to fix. JOBS sets the build's parallel jobs. The
# Debian packages it needs (clang and its sanitizer runtimes) are installed as the other
# scripts do (scripts/lib/packages.sh).
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init fuzz.sh

seconds="${1:-60}"
case $seconds in
    -h | --help) echo "usage: fuzz.sh [SECONDS]   each fuzz target for SECONDS seconds (default 60)"; exit 0 ;;
    '' | *[!0-9]* | 0) echo "usage: fuzz.sh [SECONDS]   (SECONDS a whole number above 0, got '$seconds')" >&2; exit 2 ;;
esac
root=$ROOT
cd "$root"
lib_need app test
package="${KIDNEY_PACKAGE:-build/package}"

targets=()
for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets in fuzz/" >&2; exit 2; }

lib_quietly "$LOGS/configure-fuzz.log" "configuring the build" cmake --preset fuzz -DREEL_WERROR=ON ||
    exit 1
lib_build build-fuzz "the fuzz targets" --target "${targets[@]}"

work="$(mktemp -d /tmp/reel-fuzz.XXXXXX)"
echo "fuzz.sh: working in $work"

# The package's movies unpacked once, one folder each.
unpacked="$work/package"
if [ -f "$package/shell.reel" ]; then
    while IFS= read -r -d '' movie; do
        name="$(basename "$movie" .reel)"
        mkdir -p "$unpacked/$name"
        python3 -m zipfile -e "$movie" "$unpacked/$name" || echo "fuzz.sh: cannot unpack $movie" >&2
    done < <(find "$package" -name '*.reel' -print0)
else
    echo "fuzz.sh: no app package in $package; committed seeds only"
fi

# Copies the package's seeds for TARGET into CORPUS, named by content so duplicates merge.
package_seeds() {
    local target=$1 corpus=$2 limit=100000 pattern
    [ -d "$unpacked" ] || return 0
    case "$target" in
        movie_reader_fuzz) pattern='*.reel' ;;
        movie_manifest_fuzz) pattern='movie.json' ;;
        svg_picture_fuzz | svg_profile_fuzz) pattern='*.svg' ;;
        opus_decode_fuzz) pattern='*.opus' limit=24 ;;  # the smallest: each decodes in full
        *) return 0 ;;
    esac
    local from="$unpacked"
    [ "$target" = movie_reader_fuzz ] && from="$package"
    # awk rather than head: head would stop reading early, and under pipefail the SIGPIPE that
    # sort then gets would end the whole run.
    find "$from" -type f -name "$pattern" -printf '%s %p\n' | sort -n | awk -v limit="$limit" 'NR <= limit' |
        while read -r _ file; do
            cp "$file" "$corpus/package-$(sha1sum "$file" | cut -c1-16)"
        done
}

export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
status=0
for target in "${targets[@]}"; do
    name="${target%_fuzz}"
    seeds="fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds="fuzz/corpus/${name%%_*}"
    corpus="$work/$target/corpus"
    mkdir -p "$corpus"
    [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
    package_seeds "$target" "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
             -print_final_stats=1 -artifact_prefix="$work/$target/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    if [ -f "fuzz/$name.options" ]; then
        while read -r flag; do
            [ -n "$flag" ] && [ "${flag:0:1}" != "#" ] && options+=("$flag")
        done <"fuzz/$name.options"
    fi
    echo "fuzz.sh: $target for ${seconds}s ($(find "$corpus" -type f | wc -l) seeds from $seeds and the package)"
    if ! "build-fuzz/$target" "${options[@]}" "$corpus" >"$work/$target/log" 2>&1; then
        echo "fuzz.sh: $target FAILED; log and input in $work/$target/" >&2
        tail -n 40 "$work/$target/log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$target/log" | sed "s/^/  /"
    fi
done
exit "$status"
