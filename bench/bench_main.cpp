// reel_bench's start: `--version` answered as by every program of the project, everything else
// as Google Benchmark's own main does (its `--help` lists its options).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "platform/program_args.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::puts(reel::versionText("reel_bench").c_str());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
