// Rendering one tick of each of the app's scenes, on the built package, against the 16.7 ms
// frame budget of a 60 Hz screen: the topic opened and walked to the scene as a child would,
// its pictures rasterised before timing starts. Skipped without a package.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/headless_app.h"
#include "bench/bench_support.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"
#include "tools/kidney_monkey/monkey_invariants.h"

namespace {

using kidney::HeadlessApp;

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr int kArrivalTicks = 3;  // a load completes one tick after it starts

// The root timeline of the one scene on view, or null.
reel::Clip* sceneOnView(HeadlessApp& app) {
    std::vector<reel::Clip*> roots;
    for (const char* name : kidney::monkey::kSceneContainers) {
        if (reel::Container* box = app.shellBox(name)) {
            for (const auto& child : box->children()) {
                roots.push_back(child->asClip());
            }
        }
    }
    return roots.size() == 1 ? roots.front() : nullptr;
}

// From the start through the menu to `scene`, one forward step at a time.
bool walkTo(HeadlessApp& app, const kidney::SceneInfo& scene) {
    if (!app.start().empty()) {
        return false;
    }
    app.tick();
    const char* button = kidney::topicCatalogue()[static_cast<size_t>(scene.topic - 1)].button;
    if (!app.tapShellObject("start_btn") || !app.tapShellObject(button) ||
        !app.tapShellObject(button)) {
        return false;
    }
    app.tick(kArrivalTicks);
    for (const kidney::SceneInfo* on : kidney::topicScenes(scene.topic)) {
        reel::Clip* root = sceneOnView(app);
        if (!root || kidney::monkey::sceneName(*root) != on->name) {
            return false;
        }
        if (on->name == scene.name) {
            return true;
        }
        reel::DisplayObject* own = on->ending == kidney::SceneEnding::OwnRightButton
                                       ? root->childByName("rightBtn")
                                       : nullptr;
        if (own ? !app.tap(*own) : !app.tapShellObject("rightBtn")) {
            return false;
        }
        app.tick(kArrivalTicks);
    }
    return false;
}

void BM_RenderScene(benchmark::State& state, const kidney::SceneInfo* scene) {
    if (!bench::havePackage(state)) {
        return;
    }
    reel::HeadlessOptions options;
    options.packageDir = bench::packageDir();
    options.loadThreads = false;
    HeadlessApp app(options);
    if (!walkTo(app, *scene)) {
        state.SkipWithError("the walk did not reach the scene");
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    reel::FrameBuffer frame(width, height);
    reel::PictureCache cache;
    reel::Renderer renderer(cache);
    renderer.render(app.player(), frame);  // the first frame rasterises
    const uint64_t rasterisedBefore = cache.stats().rasterised;
    double rendering = 0;
    for (auto _ : state) {
        app.tick();
        rendering += bench::timeIteration(state, [&] { renderer.render(app.player(), frame); });
        benchmark::DoNotOptimize(frame.words());
    }
    state.counters["pct_of_16.7ms"] =
        100 * rendering / (static_cast<double>(state.iterations()) * kBudgetSeconds);
    state.counters["resampled"] = renderer.lastStats().resampled;
    state.counters["rasterised_per_tick"] =
        static_cast<double>(cache.stats().rasterised - rasterisedBefore) /
        static_cast<double>(state.iterations());
    state.counters["cache_MiB"] = static_cast<double>(cache.bytes()) / (1 << 20);
}

// One benchmark a scene and output width (the height is 3/4 of it).
const bool kRegistered = [] {
    for (const kidney::SceneInfo& scene : kidney::sceneCatalogue()) {
        benchmark::RegisterBenchmark(("BM_RenderScene/" + std::string(scene.name)).c_str(),
                                     BM_RenderScene, &scene)
            ->ArgName("width")
            ->Arg(1024)
            ->Arg(2048)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
