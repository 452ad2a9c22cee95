// The arrow walk, natively: the walk the browser's tick figure takes (tests/web/figures.mjs),
// so the two can be set side by side. Every topic opened by taps at its button's position,
// each scene played 48 ticks once it has arrived and stepped on by a tap on the right arrow,
// the topic closed at its end; every tick drawn at the output's size. Loads on this thread
// (the page has no worker threads), a load delivered on the tick after it started. Reported
// per tick (advance, scripts and draw): the median, the 99th percentile and the worst; the
// peak resident memory. Skipped without a package.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/headless_app.h"
#include "bench/bench_support.h"
#include "bench/walk_support.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/renderer.h"
#include "scenes/scene_catalogue.h"
#include "shell/shell.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSceneTicks = 48;
constexpr int kSettleTicks = 30;
constexpr int kMaxWaitTicks = 4000;

// Stage points of the buttons, as the browser tests tap them (tests/web/points.mjs).
constexpr double kStart[] = {512, 500};
constexpr double kRight[] = {964, 384};
constexpr double kClose[] = {964, 60};
void topicPoint(int topic, double& x, double& y) {
    const int column = topic <= 4 ? 0 : 1;
    const int row = column ? topic - 5 : topic - 1;
    x = 275 + 474 * column;
    y = 190 + 112 * row;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

class ArrowWalk {
  public:
    ArrowWalk(kidney::HeadlessApp& app, int width)
        : m_app(app), m_frame(width, width * 3 / 4), m_renderer(app.session().pictures()) {}

    std::vector<double> ticks;

    bool run() {
        if (!m_app.start().empty()) {
            return false;
        }
        timed(kSettleTicks);
        m_app.player().tapAt(kStart[0], kStart[1]);
        timed(kSettleTicks);
        for (int topic = 1; topic <= kidney::kTopicCount; ++topic) {
            double x = 0, y = 0;
            topicPoint(topic, x, y);
            m_app.player().tapAt(x, y);
            m_app.player().tapAt(x, y);
            const size_t scenes = kidney::topicScenes(topic).size();
            for (size_t i = 0; i < scenes; ++i) {
                for (int w = 0; w < kMaxWaitTicks && m_app.player().pendingLoads() > 0; ++w) {
                    timed(1);
                }
                timed(kSceneTicks);
                if (i + 1 < scenes) {
                    m_app.player().tapAt(kRight[0], kRight[1]);
                }
            }
            m_app.player().tapAt(kClose[0], kClose[1]);
            timed(kSettleTicks);
        }
        return m_app.shellFrame() == kidney::Shell::kMenuFrame;
    }

  private:
    void timed(int n) {
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            m_app.tick();
            m_renderer.render(m_app.player(), m_frame);
            benchmark::DoNotOptimize(m_frame.words());
            ticks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }

    kidney::HeadlessApp& m_app;
    reel::FrameBuffer m_frame;
    reel::Renderer m_renderer;
};

void BM_ArrowWalk(benchmark::State& state) {
    if (!bench::havePackage(state)) {
        return;
    }
    std::vector<double> all;
    for (auto _ : state) {
        bench::resetPeakMemory();
        reel::HeadlessOptions options;
        options.packageDir = bench::packageDir();
        options.loadThreads = false;
        options.loadTicks = 1;
        kidney::HeadlessApp app(options);
        ArrowWalk walk(app, static_cast<int>(state.range(0)));
        if (!walk.run()) {
            state.SkipWithError("the walk did not end on the menu");
            return;
        }
        all = walk.ticks;
    }
    state.counters["ticks"] = static_cast<double>(all.size());
    state.counters["p50_ms"] = percentile(all, 0.5);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["worst_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_ArrowWalk)->ArgName("width")->Arg(2048)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
