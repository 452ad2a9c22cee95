// kidney-app: the learning app full screen, with sound, touch and mouse.
//
//   kidney-app [--package DIR] [--windowed WxH] [--stats] [--scene NAME] [--watch] [--show-hits]

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/heap_trim.h"
#include "app/kidney_app.h"
#include "platform/program_args.h"
#include "runtime/load/worker_pool.h"

namespace {

const reel::ProgramUsage kUsage{
    "kidney-app",
    {"[--package DIR] [--windowed WxH] [--stats] [--scene NAME] [--watch] [--show-hits]"},
    "The learning app full screen, with sound, touch and mouse.",
    {{"--package DIR", "the app package (default: next to the program, or the installed one)"},
     {"--windowed WxH", "a window of W x H pixels instead of full screen"},
     {"--stats", "print the loop's frame times at the end"},
     {"--scene NAME", "open straight into scene NAME, as if stepped to it"},
     {"--watch",
      "reload the scene on view, where it was, when the package changes; rebuild "
      "the build tree's package when a file under assets/ changes"},
     {"--show-hits", "draw every tap area and its instance name over the picture"}}};

// width and height are written only when the whole text is valid, so a failed call leaves the
// caller's values alone. For 1024x768 the x is at index 4: the first strtol must stop exactly
// there and the second must reach the end of the string.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // With nothing before the x, strtol stops where it began, so x768 passes here with w = 0 and
    // is turned away by the lower bound below.
    if (end != text.c_str() + x) {
        return false;
    }
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // The lower bounds also catch an empty height, which reads as 0, and negative numbers. A
    // number too large for long comes back as the largest long and fails the upper bound, so the
    // casts to int keep their value.
    if (*end != '\0' || w < 64 || h < 48 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int fail(const std::string& line, int code) {
    std::cerr << "kidney-app: " << line << '\n';
    return code;
}

// What the command line asks for.
struct Arguments {
    kidney::AppOptions options;
    std::filesystem::path packageArg;
    bool stats = false;
};

// Reads the command line into `out`; the exit code where it cannot be read.
std::optional<int> readArguments(int argc, char** argv, Arguments& out) {
    kidney::AppOptions& options = out.options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--package" || a == "--windowed" || a == "--scene") && i + 1 >= argc) {
            return fail(a + " needs a value\n" + reel::usageLines(kUsage), 2);
        }
        if (a == "--package") {
            out.packageArg = argv[++i];
        } else if (a == "--windowed") {
            std::string size = argv[++i];
            if (!parseSize(size, options.backend.window.width, options.backend.window.height)) {
                return fail("--windowed takes WxH, e.g. 1024x768 (got '" + size + "')", 2);
            }
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--scene") {
            options.startScene = argv[++i];
        } else if (a == "--watch") {
            options.watch = true;
        } else if (a == "--show-hits") {
            options.showHits = true;
        } else {
            return fail("unknown argument '" + a + "'\n" + reel::usageLines(kUsage), 2);
        }
    }
    return std::nullopt;
}

// The loop's frame times, as --stats prints them at the end.
void printStats(kidney::KidneyApp& app) {
    const reel::LoopStats& s = app.backend().stats();
    double n = s.frames ? static_cast<double>(s.frames) : 1.0;
    std::fprintf(stderr,
                 "kidney-app: %llu frames at %dx%d (%s, sound %s, %d frames a buffer): "
                 "tick %.2f ms, draw %.2f ms, present %.2f ms, slowest frame %.1f ms\n",
                 static_cast<unsigned long long>(s.frames), app.backend().window().outputWidth(),
                 app.backend().window().outputHeight(), app.backend().window().rendererName(),
                 app.backend().audio().driver().c_str(), app.backend().audio().bufferFrames(),
                 s.tickTotal / n, s.drawTotal / n, s.presentTotal / n, s.slowestFrame);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Rasters are large and come and go with the scenes. By default the allocator raises its
    // threshold for mapping blocks of their own to the largest block freed, so that later
    // rasters come from the heap and their memory stays with the process once they go: a fixed
    // threshold gives each large raster's memory back when it goes (some 40 MB at 2048 x 1536).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    Arguments arguments;
    if (std::optional<int> code = readArguments(argc, argv, arguments)) {
        return *code;
    }
    kidney::AppOptions& options = arguments.options;

    if (!options.startScene.empty() && !kidney::findScene(options.startScene)) {
        return fail("no scene named '" + options.startScene +
                        "' (the scenes: " + kidney::sceneNames() + ")",
                    2);
    }

    std::string lookedIn;
    options.packageDir = kidney::findPackage(arguments.packageArg, lookedIn);
    if (options.packageDir.empty()) {
        return fail("no app package with " + std::string(kidney::kShellMovie) +
                        " found (looked in " + lookedIn + ")",
                    1);
    }

    kidney::KidneyApp app(std::move(options));
    kidney::StartResult started = app.start();
    if (started.fault == kidney::StartResult::Fault::NoScene) {
        return fail(started.message, 2);
    }
    if (started.fault != kidney::StartResult::Fault::None) {
        return fail(started.message, 1);
    }
    if (!started.soundNote.empty()) {
        std::cerr << "kidney-app: " << started.soundNote << '\n';
    }
    {
        kidney::HeapTrim trim;
        app.run();
    }
    if (arguments.stats) {
        printStats(app);
    }
    // A quit ends the process now, whatever a worker is still doing (drawing a picture ahead,
    // reading a movie no one will see): waiting for it could keep a core busy for seconds.
    if (reel::WorkerPool::anyBusy()) {
        std::cerr.flush();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
