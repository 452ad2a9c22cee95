#pragma once

// Helpers shared by the benchmarks that run on the built app package.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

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
