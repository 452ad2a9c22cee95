#!/bin/sh
# The paced walk and the load benchmarks on all cores, on 2 cores and on 1 core. Cores are
# restricted with taskset (the process's CPU affinity); the worker pools size themselves from
# that affinity, so the worker count follows. A Release build is what a device runs:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DREEL_WERROR=OFF
#   cmake --build build-release -j"$(nproc)" --target reel_bench first_load app_package
#   scripts/paced-walk.sh build-release [EXTRA BENCHMARK OPTIONS]
# The walks paced throughout take the real time of every introduction, some 15 minutes each:
# on 1 core the walk drawn in software, on 2 cores the two composited through the window's GPU
# compositor (changed rectangles, and whole frames for comparison). Then a process's first load
# against the later ones, with and without the warm-up the app does while the title shows.
set -eu
build=${1:-build-release}
[ $# -gt 0 ] && shift
bench="$build/reel_bench"
quick='PacedWalk/.*/paced:0|SceneLoads|LongerNarration'
echo "== all $(nproc) cores"
"$bench" --benchmark_filter="$quick" "$@"
echo "== 2 cores (taskset -c 0,1)"
taskset -c 0,1 "$bench" --benchmark_filter="$quick|PacedWalk/.*/paced:1/window:[12]" "$@"
echo "== 1 core (taskset -c 0)"
taskset -c 0 "$bench" --benchmark_filter="$quick|PacedWalk/.*/paced:1/window:0" "$@"
echo "== a process's first load, 1 core (first, the same scene again, the others; ms)"
for warm in "" --warm-up; do
    for run in 1 2 3 4 5 6 7 8; do
        taskset -c 0 "$build/first_load" "$build/package" $warm
    done | sed "s/^/${warm:-plain} /"
done
