// Reading a large movie.json (about 13 MiB, near the limit of values): the whole read and check
// with the position of every value recorded, as a ratio to nlohmann's own parse of the same text
// into a document; and the same manifest with a fault in every placement, where the positions
// are looked up (at most 100 faults are kept).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/movie/movie_manifest.h"

namespace {

using Clock = std::chrono::steady_clock;

// 8000 pictures and 1000 clips of 40 placements with two keys each: about 900000 values.
// `fault` adds an unknown key to every placement.
std::string largeManifest(bool fault) {
    std::string text = R"({"format": 1, "name": "big", "frameRate": 24,
 "stage": {"width": 1024, "height": 768}, "root": "root",
 "symbols": [
)";
    for (int i = 0; i < 8000; ++i) {
        text += "  {\"id\": \"p" + std::to_string(i) +
                "\", \"kind\": \"picture\", \"asset\": \"pictures/p" + std::to_string(i % 50) +
                ".svg\",\n   \"bounds\": [0, 0, " + std::to_string(10 + i % 7) + ", 12]},\n";
    }
    for (int c = 0; c < 1000; ++c) {
        text += "  {\"id\": \"c" + std::to_string(c) +
                "\", \"kind\": \"clip\", \"frames\": 20, \"actions\": [{\"frame\": 20, \"do\": "
                "\"stop\"}],\n   \"placements\": [\n";
        for (int k = 0; k < 40; ++k) {
            text += std::string(k ? ",\n" : "") + "    {\"symbol\": \"p" +
                    std::to_string((c * 40 + k) % 8000) + "\", \"name\": \"n" + std::to_string(k) +
                    "\", \"frames\": [1, 20]," + (fault ? " \"tint\": 1," : "") +
                    "\n     \"keys\": [{\"frame\": 1, \"x\": " + std::to_string(k) +
                    ".5, \"y\": -2.25}, {\"frame\": 20, \"x\": 3, \"y\": 3, \"tween\": true, "
                    "\"alpha\": 0.5}]}";
        }
        text += "]},\n";
    }
    return text + R"(  {"id": "root", "kind": "clip", "frames": 1, "placements": [{"symbol": "c0"}]}
]}
)";
}

double bestDomParseSeconds(const std::string& text) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void BM_ManifestRead(benchmark::State& state) {
    const bool fault = state.range(0) != 0;
    const std::string text = largeManifest(fault);
    double seconds = 0;
    for (auto _ : state) {
        reel::Faults faults("big.reel");
        reel::Movie movie;
        std::vector<reel::AssetUse> uses;
        const auto t0 = Clock::now();
        reel::parseManifest(text, movie, uses, faults);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (faults.empty() == fault) {
            state.SkipWithError(fault ? "the faults were not found" : "the manifest has faults");
            return;
        }
    }
    state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["x_dom_parse"] =
        seconds / static_cast<double>(state.iterations()) / bestDomParseSeconds(text);
}
BENCHMARK(BM_ManifestRead)->ArgName("faults")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
