// The runtime's own costs: one tick of a movie with 1,000 playing clips (against the 16.7 ms
// frame of a 60 Hz screen), and loading a movie of about 1 MiB (against a plain read of it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/core/player.h"
#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_builder.h"

namespace {

constexpr double kFrameBudget60HzS = 1.0 / 60.0;

// Counts frame script runs, so the scripts are real work the optimiser keeps.
class Counting : public reel::Clip {
  public:
    static inline long runs = 0;
    void onCreate() override {
        for (int f = 1; f <= totalFrames(); f += 6) {
            setFrameScript(f, [] { ++runs; });
        }
    }
};

// 1,000 playing clips: 100 groups of a 24-frame clip holding 9 animated clips of 48 frames,
// each with a picture placed on runs of frames, so advancing changes what the clips hold.
reel::LoadedMoviePtr thousandClips() {
    reel::test::MovieBuilder b("bench");
    int pic = b.picture("dot", {0, 0, 20, 20});
    int leaf = b.clip("leaf", 48, "Counting");
    for (int run = 0; run < 4; ++run) {
        auto& p = b.place(leaf, pic, "dot" + std::to_string(run), run * 12 + 1, run * 12 + 12,
                          run * 5.0, 0);
        p.keys.push_back(p.keys.front());
        p.keys.front().tween = true;
        p.keys.back().frame = run * 12 + 12;
        p.keys.back().x += 30;
    }
    int group = b.clip("group", 24, "Counting");
    for (int i = 0; i < 9; ++i) {
        b.place(group, leaf, "leaf" + std::to_string(i), 1, 24, i * 10.0, 0);
    }
    int root = b.clip("root", 1);
    for (int i = 0; i < 100; ++i) {
        b.place(root, group, "g" + std::to_string(i), 1, 1, (i % 10) * 100.0, (i / 10) * 70.0);
    }
    return b.build(root);
}

void BM_TickThousandClips(benchmark::State& state) {
    reel::PlayerOptions options = reel::deterministicOptions();
    reel::Player player(options);
    player.classes().define<Counting>("bench::Counting");
    if (!player.startMain(thousandClips()).empty()) {
        state.SkipWithError("movie did not start");
        return;
    }
    for (auto _ : state) {
        player.tick();
    }
    // Time per tick in percent of the frame: 100 * elapsed / (iterations * budget).
    state.counters["pct_of_60Hz_frame"] =
        benchmark::Counter(kFrameBudget60HzS / 100, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickThousandClips)->Unit(benchmark::kMicrosecond);

// A movie file of about 1 MiB shaped like the app's scenes: most of it narration (Opus, stored
// as it is), then SVG pictures (deflated) and 100 clips with placements.
const std::filesystem::path& megabyteMovie() {
    static const std::filesystem::path path = [] {
        reel::test::MovieBuilder b("big");
        std::mt19937 rng(7);
        std::vector<int> pics;
        for (int i = 0; i < 200; ++i) {
            pics.push_back(b.picture("p" + std::to_string(i), {0, 0, 100, 100}));
        }
        reel::Movie& m = const_cast<reel::Movie&>(b.movie());
        for (auto& [asset, bytes] : m.assets) {
            std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
            svg += "<path fill='#3a7' d='M0 0";
            for (int k = 0; k < 120; ++k) {
                svg += " L" + std::to_string(rng() % 1000 / 10.0) + " " +
                       std::to_string(rng() % 1000 / 10.0);
            }
            svg += "Z'/></svg>";
            bytes = std::make_shared<const std::string>(std::move(svg));
        }
        for (int i = 0; i < 12; ++i) {
            std::string opus(80 * 1024, '\0');
            for (char& c : opus) {
                c = static_cast<char>(rng());
            }
            std::string name = "s" + std::to_string(i);
            b.sound(name, 0.1);
            m.assets["sounds/" + name + ".opus"] = std::make_shared<const std::string>(opus);
        }
        int prev = -1;
        for (int i = 0; i < 100; ++i) {
            int c = b.clip("c" + std::to_string(i), 60);
            for (int k = 0; k < 6; ++k) {
                b.place(c, pics[static_cast<size_t>(rng() % pics.size())], "n" + std::to_string(k),
                        k * 10 + 1, k * 10 + 10, k, k);
            }
            if (prev >= 0 && i % 2 == 0) {
                b.place(c, prev, "inner", 1, 60);
            }
            prev = c;
        }
        int root = b.clip("root", 10);
        b.place(root, prev, "top", 1, 10);
        auto file = std::filesystem::temp_directory_path() / "reel_bench_1mib.reel";
        reel::writeMovieFile(*b.build(root)->def, file);
        return file;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state) {
    const auto& path = megabyteMovie();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(std::filesystem::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

// Read, unzip, parse, validate, instantiate; pictures and sounds left undecoded.
void BM_LoadMovie(benchmark::State& state) {
    const auto& path = megabyteMovie();
    reel::PlayerOptions options = reel::deterministicOptions();
    reel::Player player(options);
    for (auto _ : state) {
        reel::ReadResult read = reel::readMovieFile(path);
        if (!read.ok()) {
            state.SkipWithError(read.error().c_str());
            return;
        }
        auto movie = std::make_shared<reel::LoadedMovie>();
        movie->def = read.movie;
        benchmark::DoNotOptimize(player.instantiateRoot(movie));
    }
}
BENCHMARK(BM_LoadMovie)->Unit(benchmark::kMicrosecond);

}  // namespace
