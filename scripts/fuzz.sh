#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, ASan + UBSan) and runs each for
# SECONDS seconds (default 60) on a copy of its seed corpus, so the committed seeds stay as
# they are. Exits non-zero when a target crashes, leaks, times out or runs out of memory; the
# input that did it is kept in the run's folder, whose name is printed.
#
# Target fuzz/NAME_fuzz.cpp takes its seeds from fuzz/corpus/NAME/ or, failing that, from
# fuzz/corpus/<first word of NAME>/; fuzz/NAME.dict, where present, is its dictionary.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

targets=()
for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets in fuzz/" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j"$(nproc)"

work="$(mktemp -d /tmp/reel-fuzz.XXXXXX)"
echo "fuzz.sh: working in $work"
status=0
for target in "${targets[@]}"; do
    name="${target%_fuzz}"
    seeds="fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds="fuzz/corpus/${name%%_*}"
    corpus="$work/$target/corpus"
    mkdir -p "$corpus"
    [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
             -print_final_stats=1 -artifact_prefix="$work/$target/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    echo "fuzz.sh: $target for ${seconds}s (seeds: $seeds)"
    if ! "build-fuzz/$target" "${options[@]}" "$corpus" >"$work/$target/log" 2>&1; then
        echo "fuzz.sh: $target FAILED; log and input in $work/$target/" >&2
        tail -n 40 "$work/$target/log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$target/log" | sed "s/^/  /"
    fi
done
exit "$status"
