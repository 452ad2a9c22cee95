// The app on the built package: the start to the title screen, opening a topic, and one step
// (load, parse, place; pictures left undrawn), each step or opening also as a ratio to a plain
// read of the file it loads. Skipped without a package.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
#include "scenes/scene_catalogue.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

namespace {

using bench::havePackage;
using bench::packageDir;

// Seconds for one plain read of a package file, the best of a few.
double plainReadSeconds(const std::string& address) {
    return bench::plainReadSeconds(packageDir() / address);
}

// The app as kidney-run starts it, with loads on the player's own thread.
struct App {
    reel::HeadlessAppRuntime runtime{"x86_64"};
    reel::Player player{options()};

    static reel::PlayerOptions options() {
        reel::PlayerOptions o = reel::deterministicOptions(packageDir());
        return o;
    }
    bool start() {
        kidney::registerAppClasses(player.classes(), runtime);
        return player.startMain("shell.reel").empty();
    }
    kidney::Shell& shell() { return static_cast<kidney::Shell&>(*player.mainRoot()); }
    bool tap(const char* name) {
        reel::DisplayObject* o = shell().childByName(name);
        if (!o) {
            return false;
        }
        const reel::Rect r = o->stageBounds();
        return player.tapAt(r.x + r.width / 2, r.y + r.height / 2) != nullptr;
    }
    bool toMenu() { return start() && tap("start_btn"); }
};

void BM_StartToTitleScreen(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    for (auto _ : state) {
        App app;
        if (!app.start() || app.shell().currentFrame() != kidney::Shell::kTitleFrame) {
            state.SkipWithError("the shell did not reach its title screen");
            return;
        }
    }
}
BENCHMARK(BM_StartToTitleScreen)->Unit(benchmark::kMillisecond);

// From the second tap on topic N to its first scene placed on frame 4.
void BM_OpenTopic(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    const int topic = static_cast<int>(state.range(0));
    const std::string button = "btn" + std::to_string(topic);
    const std::string address = kidney::sceneAddress(kidney::topicScenes(topic).front()->name);
    double total = 0;
    for (auto _ : state) {
        App app;
        if (!app.toMenu() || !app.tap(button.c_str())) {
            state.SkipWithError("no menu");
            return;
        }
        total += bench::timeIteration(state, [&] {
            app.tap(button.c_str());
            app.player.tick();
        });
        if (app.shell().currentFrame() != kidney::Shell::kPlayerFrame) {
            state.SkipWithError("the first scene did not arrive");
            return;
        }
    }
    state.counters["x_plain_read"] =
        total / static_cast<double>(state.iterations()) / plainReadSeconds(address);
    state.SetLabel(address);
}
BENCHMARK(BM_OpenTopic)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMillisecond);

// One right step from the first scene of topic N to its second, until it is placed.
void BM_StepRight(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    const int topic = static_cast<int>(state.range(0));
    const std::string button = "btn" + std::to_string(topic);
    const std::string address = kidney::sceneAddress(kidney::topicScenes(topic).at(1)->name);
    double total = 0;
    for (auto _ : state) {
        App app;
        if (!app.toMenu() || !app.tap(button.c_str()) || !app.tap(button.c_str())) {
            state.SkipWithError("no menu");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            app.player.tick();
        }
        total += bench::timeIteration(state, [&] {
            app.tap("rightBtn");
            app.player.tick();
        });
        if (!app.shell().loaderSwitch) {
            state.SkipWithError("the second scene did not arrive");
            return;
        }
    }
    state.counters["x_plain_read"] =
        total / static_cast<double>(state.iterations()) / plainReadSeconds(address);
    state.SetLabel(address);
}
BENCHMARK(BM_StepRight)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
