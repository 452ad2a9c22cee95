#!/bin/sh
# The paced walk and the load benchmarks on all cores, on 2 cores and on 1 core. Cores are
# restricted with taskset (the process's CPU affinity); the worker pools size themselves from
# that affinity, so the worker count follows. A Release build is what a device runs:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DREEL_WERROR=OFF
#   cmake --build build-release -j"$(nproc)" --target reel_bench app_package
#   scripts/paced-walk.sh build-release [EXTRA BENCHMARK OPTIONS]
set -eu
build=${1:-build-release}
[ $# -gt 0 ] && shift
bench="$build/reel_bench"
filter='PacedWalk|SceneLoads|LongerNarration'
echo "== all $(nproc) cores"
"$bench" --benchmark_filter="$filter" "$@"
echo "== 2 cores (taskset -c 0,1)"
taskset -c 0,1 "$bench" --benchmark_filter="$filter" "$@"
echo "== 1 core (taskset -c 0)"
taskset -c 0 "$bench" --benchmark_filter="$filter" "$@"
