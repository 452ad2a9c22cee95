// The paced walk: the app as a tablet runs it. A 24 ticks-a-second loop, loads on their own
// threads beside it, every tick drawn at the output's size with the app's one long-lived picture
// cache. The walk looks at the title and the menu for two seconds each, opens every topic, runs
// each scene's introduction to its set-up frame, taps every hotspot, steps on and closes the
// topic at its end. Reported per tick (advance, scripts and draw): p50, p99, the worst, the ticks
// over 16.7 ms; the start to the first title frame; the loads' times; the peak resident memory.
//
// Ticks are paced to the real 24 a second while something is under way (a load, the second
// after a tap, a step or an arrival), so that loads and work ahead compete with the loop as on
// a device; the long stretches of introduction between are ticked back to back. With `paced`
// 1 every tick is paced, the introductions too, as the app runs them: the workers of low
// priority then get the time between ticks that they get on a device.
//
// The ticks are reported together and in three kinds: arrivals (the tick a scene arrives and
// the half second after), set-up frames (the tick a hotspot scene reaches its set-up frame and
// the half second after) and play (the rest); `*_loop_rasterised` counts the pictures drawn from
// their SVG on the loop's thread.
//
// With `window` 0 each tick is drawn in software on the loop's thread, where it changed, as the
// window's software path draws (Renderer::renderChanged into the frame kept). With 1 it is
// composited by the window's GPU compositor into an offscreen target (SDL's offscreen driver,
// Mesa's software GL on a machine without a GPU) and only what changed is drawn again; with 2 every
// frame is composited whole, as if exposed, for the same walk before the changed rectangles.
// Composited, the waits between ticks upload what a load offers for its first frame before it
// arrives, as the window's loop does (`waits_uploading`, `wait_upload_worst_ms`: outside the
// ticks). `driver_*` is what compositing and presenting a frame costs in processor time: on the
// loop's thread, and on the driver's own threads, read through Linux's per-thread CPU clocks (the
// threads the process has after the app's workers have started are the driver's).
//
// On a shared machine the wall-clock figures include time the loop waited for a core; the
// same ticks in the loop thread's processor time (cpu_*) show its own work.
//
// PACED_WALK_WORST=N prints the N ticks of the most processor time to stderr with what the walk was
// doing then (the scene, the step of the walk, the ticks since it began, whether a load was under
// way or had just arrived), to tell arrivals, set-up frames and returns to the menu apart.
//
// Restricting cores: run the process under `taskset` (scripts/paced-walk.sh runs all cores,
// 2 and 1); the worker pools size themselves from the process's CPU affinity, so a 2-core run
// also gets a 2-core worker count. Skipped without a package.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_app.h"
#include "bench/bench_support.h"
#include "bench/offscreen_output.h"
#include "bench/walk_support.h"
#include "hotspot/hotspot_clip.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/renderer.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"
#include "tools/kidney_monkey/monkey_invariants.h"

namespace {

using Clock = std::chrono::steady_clock;
using kidney::HeadlessApp;

constexpr double kBudgetMs = 1000.0 / 60;
constexpr auto kTickPeriod = std::chrono::microseconds(1000000 / reel::kTicksPerSecond);
constexpr int kPacedAfterEvent = reel::kTicksPerSecond;
constexpr int kTapTicks = 36;        // after each hotspot tap, before the next
constexpr int kMaxWaitTicks = 4000;  // a bound on every wait of the walk
constexpr int kFilmTicks = 240;      // how long a scene without hotspots plays before the step
constexpr int kLookTicks = 48;       // the title and the menu, before the tap that leaves them

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// This thread's processor time: what a tick costs whatever else the machine runs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The root timeline of the one scene on view, or null.
reel::Clip* sceneOnView(HeadlessApp& app) {
    reel::Clip* found = nullptr;
    int count = 0;
    for (const char* name : kidney::monkey::kSceneContainers) {
        if (reel::Container* box = app.shellBox(name)) {
            for (const auto& child : box->children()) {
                found = child->asClip();
                ++count;
            }
        }
    }
    return count == 1 ? found : nullptr;
}

std::string sceneOnViewName(HeadlessApp& app) {
    reel::Clip* root = sceneOnView(app);
    return root ? kidney::monkey::sceneName(*root) : std::string();
}

enum TickKind { kPlay, kSetUp, kArrival, kKinds };
const char* const kKindNames[kKinds] = {"play", "setup", "arrival"};
// Ticks counted as an arrival's or a set-up frame's after the tick itself.
constexpr int kKindTicks = reel::kTicksPerSecond / 2;

// What the walk was doing at a tick.
struct TickNote {
    std::string doing;  // the step of the walk and its scene
    int since = 0;      // ticks since that step began
    bool loading = false;
    bool arrived = false;  // a load finished at this tick
    double ms = 0, cpuMs = 0;
    double drawCpuMs = 0;         // of cpuMs, the drawing's
    uint64_t rasterised = 0;      // pictures rasterised meanwhile, on any thread
    uint64_t loopRasterised = 0;  // of those, on the loop's thread
    TickKind kind = kPlay;
    bench::OffscreenOutput::Cost window;  // when composited
    // When composited: what the wait before this tick spent uploading what a load offered.
    bench::OffscreenOutput::Cost uploadedBefore;
};

struct WalkMode {
    bool pacedThroughout = false;
    bench::OffscreenOutput* output = nullptr;  // composited there, else drawn in software
    bool whole = false;                        // every composited frame whole
};

class Walk {
  public:
    // Draws from the app's pictures, as the window does from the cache its player uses.
    Walk(HeadlessApp& app, int width, WalkMode mode)
        : m_app(app),
          m_mode(mode),
          m_width(width),
          m_height(width * 3 / 4),
          m_renderer(app.session().pictures()) {
        if (!m_mode.output) {
            m_frame.resize(m_width, m_height);
        }
        m_renderer.setWorkAhead(true);  // as the window draws
    }

    std::vector<double> ticks;  // milliseconds of each tick's advance, scripts and draw
    std::vector<double> cpu;    // the same ticks in this thread's processor time
    std::vector<TickNote> notes;
    double startMs = 0;
    size_t drawn = 0;  // ticks that drew
    std::string failure;

    bool run() {
        doing("start");
        const auto t0 = Clock::now();
        if (!m_app.start().empty()) {
            return fail("the shell did not start");
        }
        draw();
        startMs = msBetween(t0, Clock::now());
        m_next = Clock::now();
        doing("title");
        if (!waitFor([&] { return m_app.shellFrame() == kidney::Shell::kTitleFrame; })) {
            return fail("no title");
        }
        lookAt();
        doing("to the menu");
        if (!tapShell("start_btn") ||
            !waitFor([&] { return m_app.shellFrame() == kidney::Shell::kMenuFrame; })) {
            return fail("no menu");
        }
        lookAt();
        const char* only = std::getenv("PACED_WALK_TOPICS");
        const int topics =
            only ? std::clamp(std::atoi(only), 1, kidney::kTopicCount) : kidney::kTopicCount;
        for (int topic = 1; topic <= topics; ++topic) {
            if (!walkTopic(topic)) {
                return false;
            }
        }
        return true;
    }

  private:
    bool fail(std::string why) {
        failure = std::move(why);
        return false;
    }

    void doing(std::string what) {
        m_doing = std::move(what);
        m_since = 0;
    }

    // The frame drawn as the window draws it; the window's cost when composited.
    bench::OffscreenOutput::Cost draw() {
        if (!m_mode.output) {
            m_renderer.renderChanged(m_app.player(), m_frame, m_damage);
            benchmark::DoNotOptimize(m_frame.words());
            return {};
        }
        reel::FramePlan plan = m_renderer.plan(m_app.player(), m_width, m_height);
        return m_mode.output->draw(plan, m_mode.whole);
    }

    // One tick and its drawing, timed; then, while paced, the wait for the next tick's time.
    void tick() {
        const size_t loadsBefore = m_app.player().pendingLoads();
        const reel::PictureCacheStats before = m_renderer.cache().stats();
        const double c0 = threadCpuMs();
        const auto t0 = Clock::now();
        m_app.tick();
        const double drawn0 = threadCpuMs();
        // As the window does: a frame in which nothing changed is not drawn again.
        bench::OffscreenOutput::Cost window;
        if (!m_renderer.unchanged(m_app.player(), m_width, m_height)) {
            window = draw();
            ++drawn;
        }
        const auto t1 = Clock::now();
        cpu.push_back(threadCpuMs() - c0);
        ticks.push_back(msBetween(t0, t1));
        const reel::PictureCacheStats after = m_renderer.cache().stats();
        const bool arrived = m_app.player().pendingLoads() < loadsBefore;
        if (arrived) {
            m_arrivalLeft = kKindTicks + 1;
        }
        const TickKind kind = m_arrivalLeft > 0 ? kArrival : m_setUpLeft > 0 ? kSetUp : kPlay;
        m_arrivalLeft = std::max(0, m_arrivalLeft - 1);
        m_setUpLeft = std::max(0, m_setUpLeft - 1);
        notes.push_back({m_doing, m_since++, loadsBefore > 0, arrived, ticks.back(), cpu.back(),
                         c0 + cpu.back() - drawn0, after.rasterised - before.rasterised,
                         after.rasterisedDrawing - before.rasterisedDrawing, kind, window,
                         m_uploaded});
        m_uploaded = {};
        const bool paced =
            m_mode.pacedThroughout || m_app.player().pendingLoads() > 0 || m_pacedTicks > 0;
        m_pacedTicks = std::max(0, m_pacedTicks - 1);
        m_next += kTickPeriod;
        if (!paced || t1 > m_next) {
            m_next = t1;
        } else {
            waitUntil(m_next);
        }
    }
    // The wait for the next tick; composited, what loads offer meanwhile is uploaded, as the
    // window's loop does (it wakes when they offer; here it looks every millisecond).
    void waitUntil(Clock::time_point next) {
        if (!m_mode.output) {
            std::this_thread::sleep_until(next);
            return;
        }
        for (auto now = Clock::now(); now < next; now = Clock::now()) {
            const bench::OffscreenOutput::Cost cost =
                m_mode.output->uploadOffered(m_renderer.cache(), next);
            m_uploaded.shown = m_uploaded.shown || cost.shown;
            m_uploaded.loopMs += cost.loopMs;
            m_uploaded.driverThreadsMs += cost.driverThreadsMs;
            std::this_thread::sleep_until(
                std::min(next, Clock::now() + std::chrono::milliseconds(1)));
        }
    }
    void ticks_(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    template <class Done>
    bool waitFor(Done done, int limit = kMaxWaitTicks) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            tick();
        }
        return done();
    }
    void event() { m_pacedTicks = kPacedAfterEvent; }
    // A screen looked at before the child taps on (the title, the menu).
    void lookAt() {
        event();
        ticks_(kLookTicks);
    }
    bool tapShell(const char* name) {
        event();
        return m_app.tapShellObject(name);
    }
    bool tap(const reel::DisplayObject& object) {
        event();
        return m_app.tap(object);
    }

    bool walkTopic(int topic) {
        const char* button = kidney::topicCatalogue()[static_cast<size_t>(topic - 1)].button;
        doing("open topic " + std::to_string(topic));
        if (!tapShell(button) || !tapShell(button)) {
            return fail("topic " + std::to_string(topic) + " did not open");
        }
        const std::vector<const kidney::SceneInfo*> scenes = kidney::topicScenes(topic);
        for (size_t i = 0; i < scenes.size(); ++i) {
            const kidney::SceneInfo& scene = *scenes[i];
            if (!waitFor([&] { return sceneOnViewName(m_app) == scene.name; })) {
                return fail("scene " + std::string(scene.name) + " did not arrive");
            }
            doing("arrival " + std::string(scene.name));
            event();
            playScene(std::string(scene.name));
            if (i + 1 < scenes.size() && !stepOn(scene)) {
                return fail("no step on from " + std::string(scene.name));
            }
        }
        doing("back to the menu from topic " + std::to_string(topic));
        if (!tapShell("lukke") ||
            !waitFor([&] { return m_app.shellFrame() == kidney::Shell::kMenuFrame; })) {
            return fail("topic " + std::to_string(topic) + " did not close");
        }
        ticks_(kPacedAfterEvent);
        return true;
    }

    // The introduction to the set-up frame and a tap on every hotspot; a film plays a while.
    void playScene(const std::string& name) {
        std::vector<kidney::HotspotMainClip*> engines;
        if (reel::Clip* root = sceneOnView(m_app)) {
            kidney::monkey::findEngines(*root, 3, engines);
        }
        if (engines.empty()) {
            doing("film " + name);
            ticks_(kFilmTicks);
            return;
        }
        kidney::HotspotMainClip& engine = *engines.front();
        const int setUp = engine.config().setupFrame;
        doing("introduction " + name);
        waitFor([&] { return engine.currentFrame() >= setUp || !engine.isPlaying(); });
        // The tick that drew the set-up frame, and the half second after it.
        if (!notes.empty() && notes.back().kind != kArrival) {
            notes.back().kind = kSetUp;
            m_setUpLeft = kKindTicks;
        }
        doing("set-up " + name);
        for (auto* list : {&engine.aBtnArr, &engine.bBtnArr, &engine.cBtnArr, &engine.dBtnArr,
                           &engine.eBtnArr}) {
            for (const reel::DisplayObjectPtr& b : std::vector(*list)) {
                if (b && HeadlessApp::shownOnStage(*b) && tap(*b)) {
                    doing("tap " + b->name() + " in " + name);
                    ticks_(kTapTicks);
                }
            }
        }
    }

    bool stepOn(const kidney::SceneInfo& scene) {
        doing("step on from " + std::string(scene.name));
        // The step is there once the scene allows it (a film hands over at its frame).
        auto stepButton = [&]() -> reel::DisplayObject* {
            reel::Clip* root = sceneOnView(m_app);
            reel::DisplayObject* b = scene.ending == kidney::SceneEnding::OwnRightButton && root
                                         ? root->childByName("rightBtn")
                                         : m_app.shellObject("rightBtn");
            return b && HeadlessApp::shownOnStage(*b) ? b : nullptr;
        };
        if (!waitFor([&] { return stepButton() != nullptr; })) {
            return false;
        }
        return tap(*stepButton());
    }

    HeadlessApp& m_app;
    WalkMode m_mode;
    int m_width, m_height;
    reel::FrameBuffer m_frame;
    reel::FrameDamage m_damage;  // of m_frame
    reel::Renderer m_renderer;
    Clock::time_point m_next;
    bench::OffscreenOutput::Cost m_uploaded;  // since the last tick
    int m_pacedTicks = 0;
    int m_arrivalLeft = 0, m_setUpLeft = 0;
    std::string m_doing;
    int m_since = 0;
};

// The `count` ticks of the most processor time, worst first, with what the walk was doing (on a
// shared machine a tick's wall-clock time is mostly the wait for a core).
void printWorst(const std::vector<TickNote>& notes, int width, size_t count) {
    std::vector<TickNote> worst = notes;
    count = std::min(count, worst.size());
    std::partial_sort(worst.begin(), worst.begin() + static_cast<long>(count), worst.end(),
                      [](const TickNote& a, const TickNote& b) { return a.cpuMs > b.cpuMs; });
    std::fprintf(stderr, "worst ticks at width %d:\n", width);
    for (size_t i = 0; i < count; ++i) {
        const TickNote& n = worst[i];
        std::fprintf(stderr,
                     "  cpu %7.2f ms (drawing %6.2f, wall %7.2f, %3llu rasterised, %3llu on the "
                     "loop)  %s: %s, tick %d%s%s\n",
                     n.cpuMs, n.drawCpuMs, n.ms, static_cast<unsigned long long>(n.rasterised),
                     static_cast<unsigned long long>(n.loopRasterised), kKindNames[n.kind],
                     n.doing.c_str(), n.since, n.loading ? ", loading" : "",
                     n.arrived ? ", load arrived" : "");
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

void BM_PacedWalk(benchmark::State& state) {
    if (!bench::havePackage(state)) {
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const bool pacedThroughout = state.range(1) != 0;
    const int window = static_cast<int>(state.range(2));
    bench::OffscreenOutput output;
    if (window > 0) {
        if (std::string error = output.open(width, width * 3 / 4); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::vector<TickNote> notes;
    double start = 0;
    size_t drawn = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        reel::HeadlessOptions options;
        options.packageDir = bench::packageDir();
        options.loadThreads = true;
        options.loadTicks = -1;  // a load arrives at the first tick after it is ready
        HeadlessApp app(options);
        // As beside the window's loop.
        reel::WorkerPool::loads().setBackground(true);
        reel::WorkerPool::decodes().setBackground(true);
        Walk walk(app, width, {pacedThroughout, window > 0 ? &output : nullptr, window == 2});
        if (!walk.run()) {
            state.SkipWithError(walk.failure.c_str());
            return;
        }
        reel::WorkerPool::loads().setBackground(false);
        reel::WorkerPool::decodes().setBackground(false);
        notes.insert(notes.end(), walk.notes.begin(), walk.notes.end());
        if (const char* worst = std::getenv("PACED_WALK_WORST")) {
            printWorst(walk.notes, width, static_cast<size_t>(std::max(0, std::atoi(worst))));
        }
        start = std::max(start, walk.startMs);
        drawn += walk.drawn;
    }
    std::vector<double> all, cpu, kindCpu[kKinds], driver, driverPlay, changed, uploads;
    uint64_t loopRasterised[kKinds] = {};
    for (const TickNote& n : notes) {
        all.push_back(n.ms);
        cpu.push_back(n.cpuMs);
        kindCpu[n.kind].push_back(n.cpuMs);
        loopRasterised[n.kind] += n.loopRasterised;
        if (n.uploadedBefore.shown) {
            uploads.push_back(n.uploadedBefore.loopMs);
        }
        if (n.window.shown) {
            const double ms = n.window.loopMs + n.window.driverThreadsMs;
            driver.push_back(ms);
            changed.push_back(n.window.changedShare);
            if (n.kind == kPlay) {
                driverPlay.push_back(ms);
            }
        }
    }
    auto most = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    auto over = [](const std::vector<double>& v, double limit) {
        return static_cast<double>(
            std::count_if(v.begin(), v.end(), [limit](double t) { return t > limit; }));
    };
    constexpr double kHalfBudgetMs = kBudgetMs / 2;
    state.counters["ticks"] = static_cast<double>(all.size());
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["p50_ms"] = percentile(all, 0.5);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["worst_ms"] = most(all);
    state.counters["over_16.7ms"] = over(all, kBudgetMs);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["cpu_worst_ms"] = most(cpu);
    state.counters["cpu_over_16.7ms"] = over(cpu, kBudgetMs);
    state.counters["cpu_over_8.3ms"] = over(cpu, kHalfBudgetMs);
    for (int k = 0; k < kKinds; ++k) {
        const std::string kind = kKindNames[k];
        state.counters[kind + "_ticks"] = static_cast<double>(kindCpu[k].size());
        state.counters[kind + "_cpu_p99_ms"] = percentile(kindCpu[k], 0.99);
        state.counters[kind + "_cpu_worst_ms"] = most(kindCpu[k]);
        state.counters[kind + "_cpu_over_8.3ms"] = over(kindCpu[k], kHalfBudgetMs);
        state.counters[kind + "_loop_rasterised"] = static_cast<double>(loopRasterised[k]);
    }
    if (window > 0) {
        double share = 0;
        for (double c : changed) {
            share += c;
        }
        state.counters["composited"] = static_cast<double>(driver.size());
        state.counters["driver_p50_ms"] = percentile(driver, 0.5);
        state.counters["driver_play_p50_ms"] = percentile(driverPlay, 0.5);
        state.counters["driver_p99_ms"] = percentile(driver, 0.99);
        state.counters["driver_mean_ms"] =
            driver.empty() ? 0
                           : std::accumulate(driver.begin(), driver.end(), 0.0) /
                                 static_cast<double>(driver.size());
        state.counters["changed_share"] =
            changed.empty() ? 0 : share / static_cast<double>(changed.size());
        // Between ticks, uploading a load's first frame before it arrives (the loop's CPU in
        // each wait that did): how often, and the most one wait took.
        state.counters["waits_uploading"] = static_cast<double>(uploads.size());
        state.counters["wait_upload_worst_ms"] = most(uploads);
    }
    state.counters["start_ms"] = start;
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
    state.counters["cores"] = static_cast<double>(reel::WorkerPool::usableCores());
}
// Arguments: the output's width (its height is 3/4 of it); 1: every tick paced; the window: 0
// drawn in software, 1 composited where it changed, 2 composited whole (see the top).
BENCHMARK(BM_PacedWalk)
    ->ArgNames({"width", "paced", "window"})
    ->Args({1024, 0, 0})
    ->Args({2048, 0, 0})
    ->Args({2048, 1, 0})
    ->Args({2048, 1, 1})
    ->Args({2048, 1, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Every scene's load as the loader runs it (read, parse, prepare), one after the other on this
// thread, after the shell's: the median and the slowest of the first visits, of the
// visits after them, and of visits made while the scene before is still held, as when a topic steps
// from scene to scene (pictures the two share are not parsed or rasterised again).
// SCENE_LOADS_EACH=1 prints each first visit: reading the file, preparing it, and of that the
// rasterising of its first frame's pictures (pictures made meanwhile on any thread, the picture
// worker's for the frames after too).
void BM_SceneLoads(benchmark::State& state) {
    if (!bench::havePackage(state)) {
        return;
    }
    // Width 0: no window has drawn, so a load prepares only; else a load also rasterises its
    // first frames at that width's scale, as it does beside a window.
    const double scale = static_cast<double>(state.range(0)) / 1024;
    reel::PictureCache pictures;
    pictures.setOutputScale(scale);
    // The load's own rasterising of its first frame, timed apart (SCENE_LOADS_EACH).
    double firstFrameMs = 0;
    const reel::PictureHooksPtr hooks = [&] {
        auto timed = std::make_shared<reel::PictureHooks>(*reel::loadHooks(pictures));
        timed->firstFrames = [&firstFrameMs, inner = timed->firstFrames](
                                 const std::shared_ptr<reel::LoadedMovie>& movie) {
            const auto t0 = Clock::now();
            std::shared_future<void> ahead = inner(movie);
            firstFrameMs = msBetween(t0, Clock::now());
            return ahead;
        };
        return timed;
    }();
    const bool each = std::getenv("SCENE_LOADS_EACH") != nullptr;
    reel::ReadResult shellRead = reel::readMovieFile(bench::packageDir() / "shell.reel");
    reel::PrepareResult shell = shellRead.ok() ? reel::prepareMovie(shellRead.movie, "shell.reel",
                                                                    reel::SoundCheck::Stream, hooks)
                                               : reel::PrepareResult{};
    if (!shell.movie) {
        state.SkipWithError("the shell did not load");
        return;
    }
    if (shell.movie->picturesAhead.valid()) {
        shell.movie->picturesAhead.wait();
    }
    pictures.setResident(shell.movie);
    // The shell's screens made ahead and the heads of its other sounds decoded (on one thread,
    // in turn), as while the title and the menu show: else the first scenes share the core with
    // the shell's work.
    pictures.waitForResident();
    reel::WorkerPool::soundHeads().submit([] {}).wait();
    enum Visit { First, Again, Stepping };
    std::vector<double> times[3];
    std::vector<double> ahead;
    std::string slowest;
    double worst = 0;
    int pass = 0;
    for (auto _ : state) {
        const Visit visit = pass == 0 ? First : pass % 2 == 1 ? Again : Stepping;
        ++pass;
        reel::LoadedMoviePtr before;
        for (const kidney::SceneInfo& scene : kidney::sceneCatalogue()) {
            const std::string address = kidney::sceneAddress(scene.name);
            firstFrameMs = 0;
            const uint64_t rasterisedBefore = pictures.stats().rasterised;
            bench::LoadTiming t = bench::timeLoad(bench::packageDir() / address, address, hooks);
            if (!t.error.empty()) {
                state.SkipWithError(t.error.c_str());
                return;
            }
            if (each && visit == First) {
                std::fprintf(
                    stderr,
                    "load %-16s %6.2f ms: read %5.2f, prepare %5.2f, of which the "
                    "first frame's %3llu pictures %5.2f\n",
                    std::string(scene.name).c_str(), t.ms, t.readMs, t.ms - t.readMs,
                    static_cast<unsigned long long>(pictures.stats().rasterised - rasterisedBefore),
                    firstFrameMs);
            }
            times[visit].push_back(t.ms);
            if (t.movie->picturesAhead.valid()) {
                // The next frames' rasters, made on the picture worker once the load is done
                // (while the scene's first frames play, in the app): not part of the load.
                const auto t0 = Clock::now();
                t.movie->picturesAhead.wait();
                if (visit == First) {
                    ahead.push_back(msBetween(t0, Clock::now()));
                }
            }
            if (visit == First && t.ms > worst) {
                worst = t.ms;
                slowest = std::string(scene.name);
            }
            before = visit == Stepping ? std::move(t.movie) : nullptr;
        }
    }
    auto most = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    state.counters["median_ms"] = percentile(times[First], 0.5);
    state.counters["worst_ms"] = worst;
    state.counters["then_ahead_median_ms"] = percentile(ahead, 0.5);
    state.counters["then_ahead_worst_ms"] = most(ahead);
    state.counters["again_median_ms"] = percentile(times[Again], 0.5);
    state.counters["again_worst_ms"] = most(times[Again]);
    state.counters["stepping_median_ms"] = percentile(times[Stepping], 0.5);
    state.counters["stepping_worst_ms"] = most(times[Stepping]);
    state.counters["cores"] = static_cast<double>(reel::WorkerPool::usableCores());
    state.SetLabel("slowest " + slowest);
}
BENCHMARK(BM_SceneLoads)
    ->ArgName("width")
    ->Arg(0)
    ->Arg(2048)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Preparing the scene with the most narration as it is and with every sound four times as long
// (each sound chained to three copies of itself): a load's cost should not follow the length.
void BM_LongerNarration(benchmark::State& state) {
    if (!bench::havePackage(state)) {
        return;
    }
    const std::string address = kidney::sceneAddress("intensivafd1");
    reel::ReadResult read = reel::readMovieFile(bench::packageDir() / address);
    if (!read.ok()) {
        state.SkipWithError(read.error().c_str());
        return;
    }
    const reel::MoviePtr longer = bench::withLongerSounds(read.movie, 4);
    auto prepareMs = [&](const reel::MoviePtr& movie) {
        const auto t0 = Clock::now();
        reel::PrepareResult prepared = reel::prepareMovie(movie, address);
        const double ms = msBetween(t0, Clock::now());
        return prepared.movie ? ms : -1.0;
    };
    double as = 0, times4 = 0;
    for (auto _ : state) {
        as += prepareMs(read.movie);
        times4 += prepareMs(longer);
        if (as < 0 || times4 < 0) {
            state.SkipWithError("the scene did not prepare");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["as_is_ms"] = as / n;
    state.counters["x4_ms"] = times4 / n;
    state.counters["x4_over_as_is"] = times4 / as;
    state.SetLabel(address);
}
BENCHMARK(BM_LongerNarration)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
