// The app under a child's hands, on the built package: events per second of the monkey; the
// time to refuse a scene file with an entry that inflates far past its size, as a ratio to a
// plain read of that file; the peak memory of a walk through every topic to its last scene.
// Skipped without a package.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "runtime/movie/movie_manifest.h"
#include "runtime/movie/movie_reader.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"
#include "tests/runtime/movie_test_zip.h"
#include "tools/kidney_monkey/monkey_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using kidney::HeadlessApp;

using bench::havePackage;
using bench::packageDir;

reel::HeadlessOptions appOptions() {
    reel::HeadlessOptions o;
    o.packageDir = packageDir();
    o.loadThreads = true;
    return o;
}

// The monkey as kidney-monkey runs it (without the child process around it).
void BM_MonkeyEvents(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    const auto events = static_cast<uint64_t>(state.range(0));
    uint64_t seed = 1;
    uint64_t done = 0;
    for (auto _ : state) {
        kidney::monkey::Session session(appOptions());
        kidney::monkey::RunOutcome out = kidney::monkey::runStream(session, seed++, events, {});
        if (!out.startFault.empty() || out.violation) {
            state.SkipWithError(out.startFault.empty() ? out.violation->detail.c_str()
                                                       : out.startFault.c_str());
            return;
        }
        done += out.events;
    }
    state.SetItemsProcessed(static_cast<int64_t>(done));
}
BENCHMARK(BM_MonkeyEvents)->Arg(5000)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

// hdialyse3 with one picture swapped for a deflate stream that inflates to 80 MiB of zeros
// (past the 64 MiB an entry may hold) while its header claims the picture's own size.
const std::filesystem::path& inflatingSceneFile() {
    static const std::filesystem::path path = [] {
        reel::ReadResult read = reel::readMovieFile(packageDir() / "scenes/hdialyse3.reel");
        std::vector<reel::test::ZipEntry> entries;
        if (!read.ok()) {
            return std::filesystem::path();
        }
        const reel::Movie& movie = *read.movie;
        entries.push_back(reel::test::ZipEntry::stored("movie.json", reel::writeManifest(movie)));
        bool swapped = false;
        for (const auto& [name, bytes] : movie.assets) {
            if (!swapped && name.ends_with(".svg")) {
                entries.push_back(reel::test::ZipEntry::zeroBomb(
                    name, 80u << 20, static_cast<uint32_t>(bytes->size())));
                swapped = true;
            } else {
                entries.push_back(reel::test::ZipEntry::stored(name, *bytes));
            }
        }
        const std::string zip = reel::test::makeZip(entries);
        auto file = std::filesystem::temp_directory_path() / "reel_bench_inflating.reel";
        std::ofstream(file, std::ios::binary).write(zip.data(), static_cast<long>(zip.size()));
        return file;
    }();
    return path;
}

using bench::plainReadSeconds;

void BM_InflatingEntryRefused(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    const std::filesystem::path& path = inflatingSceneFile();
    if (path.empty()) {
        state.SkipWithError("hdialyse3 does not read");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        reel::ReadResult read = reel::readMovieFile(path);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (read.ok()) {
            state.SkipWithError("the inflating entry was not refused");
            return;
        }
    }
    const double plain = plainReadSeconds(path);
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    state.counters["plain_read_us"] = plain * 1e6;
    state.counters["x_plain_read"] = seconds / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_InflatingEntryRefused)->Unit(benchmark::kMillisecond);

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
        }
    }
    return 0;
}

bool tapOwnRightButton(HeadlessApp& app) {
    for (const char* box : kidney::monkey::kSceneContainers) {
        reel::Container* c = app.shellBox(box);
        if (c && c->numChildren() == 1) {
            if (reel::Container* scene = c->children().front()->asContainer()) {
                if (reel::DisplayObject* own = scene->childByName("rightBtn")) {
                    return app.tap(*own);
                }
            }
        }
    }
    return false;
}

// Every topic from its first scene to its last, two seconds on each scene, then closed.
bool walkEveryTopic(HeadlessApp& app) {
    if (!app.start().empty()) {
        return false;
    }
    app.tick();
    if (!app.tapShellObject("start_btn")) {
        return false;
    }
    for (int topic = 1; topic <= kidney::kTopicCount; ++topic) {
        const char* button = kidney::topicCatalogue()[static_cast<size_t>(topic - 1)].button;
        if (!app.tapShellObject(button) || !app.tapShellObject(button)) {
            return false;
        }
        const auto scenes = kidney::topicScenes(topic);
        for (size_t i = 0; i < scenes.size(); ++i) {
            app.tick(48);
            if (i + 1 == scenes.size()) {
                break;
            }
            const bool own = scenes[i]->ending == kidney::SceneEnding::OwnRightButton;
            if (!(own ? tapOwnRightButton(app) : app.tapShellObject("rightBtn"))) {
                return false;
            }
        }
        if (!app.tapShellObject("lukke")) {
            return false;
        }
        app.tick();
        app.takeNotes();
    }
    return true;
}

// In a child process, so that the peak is the walk's own: the peak resident memory, and how
// much of it the walk added to what the process held when it began.
void BM_WalkthroughPeakMemory(benchmark::State& state) {
    if (!havePackage(state)) {
        return;
    }
    long peak = 0, added = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
            const long start = statusKiB("VmRSS:");
            long result[2] = {-1, -1};
            {
                HeadlessApp app(appOptions());
                if (walkEveryTopic(app)) {
                    result[0] = statusKiB("VmHWM:");
                    result[1] = result[0] - start;
                }
            }
            const ssize_t wrote = write(pipeFds[1], result, sizeof result);
            _exit(wrote == static_cast<ssize_t>(sizeof result) ? 0 : 1);
        }
        close(pipeFds[1]);
        long result[2] = {-1, -1};
        const ssize_t got = read(pipeFds[0], result, sizeof result);
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(sizeof result) || result[0] < 0) {
            state.SkipWithError("the walk did not go through");
            return;
        }
        peak = result[0];
        added = result[1];
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["walk_added_MiB"] = static_cast<double>(added) / 1024;
}
BENCHMARK(BM_WalkthroughPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
