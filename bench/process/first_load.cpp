// A process's first scene load against the loads after it, as in the app: the shell read and
// its screens rasterised at the window's scale first (the title), then, with --warm-up, the
// warm-up the app does while the title shows, then the scenes of the first topic loaded one
// after another, each while the one before is still held, as a step holds it, once the one
// before has made its next frames' rasters, and the first scene once more at the end. Prints
// the first load's time, that of the same scene loaded again and the median of the others, in
// milliseconds, then ends without tearing down.
//
//   first_load PACKAGE [--width W] [--warm-up]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/warm_up.h"
#include "platform/program_args.h"
#include "runtime/load/package_load.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/picture_hooks.h"
#include "scenes/scene_catalogue.h"

namespace {

const reel::ProgramUsage kUsage{
    "first_load",
    {"PACKAGE [--width W] [--warm-up]"},
    "A process's first scene load against the same scene loaded again and the others (ms).",
    {{"--width W", "the window's width in pixels the pictures are made for (default 2048)"},
     {"--warm-up", "first the warm-up the app does while the title shows"}}};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as kidney-app
#endif
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    if (argc < 2) {
        std::fputs(reel::usageLines(kUsage).c_str(), stderr);
        return 2;
    }
    const std::string package = argv[1];
    int width = 2048;
    bool warmUp = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--width" && i + 1 < argc) {
            width = std::atoi(argv[++i]);
        } else if (a == "--warm-up") {
            warmUp = true;
        } else {
            std::fprintf(stderr, "first_load: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    reel::PictureCache cache;
    cache.setOutputScale(width / 1024.0);
    const reel::PictureHooksPtr hooks = reel::loadHooks(cache);
    reel::PrepareResult shell = reel::startLoadJob(package, "shell.reel", true, hooks).get();
    if (!shell.movie) {
        std::fprintf(stderr, "first_load: %s\n", shell.error().c_str());
        return 1;
    }
    cache.setResident(shell.movie);
    cache.waitForResident();
    reel::WorkerPool::loads().setBackground(true);  // as beside the window's loop
    reel::WorkerPool::decodes().setBackground(true);
    const std::vector<const kidney::SceneInfo*> scenes = kidney::topicScenes(1);
    if (warmUp &&
        !kidney::warmUpLoads(package, kidney::sceneAddress(scenes.front()->name), hooks).get()) {
        std::fprintf(stderr, "first_load: the warm-up did not load\n");
        return 1;
    }
    auto processCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::vector<double> later, laterCpu;
    double first = 0, again = 0, firstCpu = 0, againCpu = 0;
    reel::LoadedMoviePtr held;
    std::vector<const kidney::SceneInfo*> walk = scenes;
    walk.push_back(scenes.front());
    for (size_t i = 0; i < walk.size(); ++i) {
        const kidney::SceneInfo* scene = walk[i];
        // The scene before has played a while when a step comes: its next frames' rasters, made
        // on the picture worker after its load, are done. Loaded at once, the load would share
        // the core with them (in some runs twice its time on one core).
        if (held && held->picturesAhead.valid()) {
            held->picturesAhead.wait();
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuMs();
        reel::PrepareResult loaded =
            reel::startLoadJob(package, kidney::sceneAddress(scene->name), true, hooks).get();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        const double cpu = processCpuMs() - c0;
        if (!loaded.movie) {
            std::fprintf(stderr, "first_load: %s\n", loaded.error().c_str());
            return 1;
        }
        if (i == 0) {
            first = ms;
            firstCpu = cpu;
        } else if (i + 1 == walk.size()) {
            again = ms;
            againCpu = cpu;
        } else {
            later.push_back(ms);
            laterCpu.push_back(cpu);
        }
        held = std::move(loaded.movie);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    std::printf("first %.2f again %.2f others %.2f cpu first %.2f again %.2f others %.2f\n", first,
                again, median(later), firstCpu, againCpu, median(laterCpu));
    std::fflush(stdout);
    std::_Exit(0);
}
