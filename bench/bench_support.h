#pragma once

// Helpers shared by the benchmarks: manual timing of the part of an iteration that counts, and,
// for those that run on the built app package, the package and the plain read of its files.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// Runs `work`, reports its time as the iteration's (for benchmarks with UseManualTime) and
// returns it in seconds, so that the set-up around it is left out.
template <class Work>
double timeIteration(benchmark::State& state, Work&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count());
    return took.count();
}

inline std::filesystem::path packageDir() {
    return KIDNEY_PACKAGE_DIR;
}

// False (and the benchmark skipped) where no package has been built.
inline bool havePackage(benchmark::State& state) {
    if (std::filesystem::is_regular_file(packageDir() / "shell.reel")) {
        return true;
    }
    state.SkipWithError("no package built");
    return false;
}

// Seconds for one plain read of `path`, the best of a few: the yardstick of the load ratios.
inline double plainReadSeconds(const std::filesystem::path& path) {
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::ifstream in(path, std::ios::binary);
        std::string bytes(std::filesystem::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace bench
