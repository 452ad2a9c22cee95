// The app in the browser: the page (web/app.js) starts it and drives it through the functions
// below, one call per animation frame, tap, visibility change and audio buffer. The program's
// main() only says what to play (setWebAppSetup), so that the same module can run scripted
// sessions instead.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/headless_session.h"
#include "platform/web/web_app.h"
#include "platform/web/web_app_runtime.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_first_frame.h"
#include "runtime/core/player.h"
#include "runtime/display/container.h"
#include "runtime/load/package_load.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/stage_mapping.h"

namespace reel {

namespace {

WebAppSetup& setup() {
    static WebAppSetup s;
    return s;
}

}  // namespace

void setWebAppSetup(WebAppSetup s) {
    setup() = std::move(s);
}

}  // namespace reel

EM_JS(void, kidney_page_started, (int ok), {
    if (Module['page'])
        Module['page']['started'](!!ok);
});

// The page's idle slices (runtime/web/library_reel.js) end where the next tick is due.
EM_JS(void, kidney_page_share_idle_time, (), {
    Module['reelIdleUntil'] = function() {
        return Module['_kidney_idle_until']();
    };
    Module['reelTicks'] = function() {
        return Module['_kidney_ticks']();
    };
});

// What the app told the outside ("frame 3", "load completed scenes/x.reel?nf=1", "sound
// started Intro_lyd"), for the page's live region and its update rule.
EM_JS(void, kidney_page_event, (const char* line), {
    if (Module['page'] && Module['page']['event'])
        Module['page']['event'](UTF8ToString(line));
});

namespace {

// Where the player reads the package in the module's file system: movie files fetched from the
// site's `package/` folder arrive there.
constexpr const char* kPackageDir = "/package";

// Flags of kidney_start.
constexpr int kPrintEvents = 1;  // also the runner's `--events` lines
constexpr int kManualClock = 2;  // ticks only when asked, milliseconds from the tick count

// The page keeps a raster in the module's memory and its texture beside it, and the module's
// memory never shrinks: smaller budgets than a window's. Turned rasters are drawn only when a
// frame is drawn in software.
reel::PictureCacheLimits webPictureLimits() {
    reel::PictureCacheLimits limits;
    limits.rasterBytes = 32u << 20;
    limits.tintedBytes = 8u << 20;
    limits.turnedBytes = 4u << 20;
    limits.maskBytes = 4u << 20;
    limits.residentBytes = 32u << 20;  // times the output's pixels over the stage's
    return limits;
}

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class WebApp : private reel::PlayerObserver {
  public:
    WebApp(std::string architecture, int flags)
        : m_events((flags & kPrintEvents) != 0),
          m_runtime(std::move(architecture)),
          m_player([&] {
              // As in the window, network loads being the page's loader threads; a manual
              // clock counts milliseconds in ticks, as headless runs do.
              reel::PlayerOptions o = reel::interactiveOptions(kPackageDir);
              o.realClock = (flags & kManualClock) == 0;
              o.trace = printLine;
              reel::usePictureCache(o, m_pictures);
              // A load's first frame is made in the page once its pictures are decoded (see
              // firstFrameSteps below), not while it is prepared, before they are.
              auto hooks = std::make_shared<reel::PictureHooks>(*o.pictureHooks);
              hooks->firstFrames = nullptr;
              o.pictureHooks = std::move(hooks);
              return o;
          }()),
          m_backend(m_player, m_runtime, m_pictures) {
        m_player.setObserver(this);
        // Work ahead (sound heads, rasters) waits for the page's idle time; loads keep the page's
        // thread free, and bring their first frame ready.
        reel::WorkerPool::lendIdleTime();
        reel::WebLoadOptions loads;
        loads.spread = true;
        loads.steps = [this](const reel::LoadedMoviePtr& movie) {
            return reel::firstFrameSteps(movie, m_backend.pictures(), m_backend.compositor(),
                                         m_backend.outputScale());
        };
        reel::setWebLoadOptions(std::move(loads));
    }

    // Fetches the main movie and starts it: `done` with an empty line once it plays, else with
    // the fault. Called back after this returns (the file comes over the network).
    void start(std::function<void(const std::string&)> done) {
        const reel::WebAppSetup& s = reel::setup();
        if (s.mainMovie.empty()) {
            done("no main movie set");
            return;
        }
        if (s.registerClasses) {
            s.registerClasses(m_player, m_runtime);
        }
        reel::prepareWebMovie(
            kPackageDir, s.mainMovie,
            [this, done = std::move(done)](reel::PrepareResult result) {
                done(result.ok() ? m_player.startMain(result.movie) : result.error());
            },
            m_player.options().pictureHooks);
    }

    reel::Player& player() { return m_player; }
    reel::WebBackend& backend() { return m_backend; }
    int mainFrame() const { return m_mainFrame; }

  private:
    void event(const std::string& line) {
        if (m_events) {
            printLine("# " + line);
        }
        kidney_page_event(line.c_str());
    }
    void mainFrameChanged(int frame) override {
        m_mainFrame = frame;
        event("frame " + std::to_string(frame));
    }
    void loadStarted(const std::string& address) override { event("load started " + address); }
    void loadCompleted(const std::string& address) override { event("load completed " + address); }
    void soundStarted(const std::string& name) override { event("sound started " + name); }
    void soundStopped(const std::string& name) override { event("sound stopped " + name); }

    bool m_events;
    int m_mainFrame = 0;
    reel::WebAppRuntime m_runtime;
    reel::PictureCache m_pictures{webPictureLimits()};  // before the player, which uses it
    reel::Player m_player;
    reel::WebBackend m_backend;
};

std::unique_ptr<WebApp> g_app;
std::string g_text;  // text handed in by the page (kidney_text)
int g_stageRect[4];

// The topmost shown object named `name` (every parent shown too), depth first.
reel::DisplayObject* shownNamed(reel::DisplayObject& from, const std::string& name) {
    const reel::Container* box = from.asContainer();
    if (!box) {
        return nullptr;
    }
    const auto& children = box->children();
    for (size_t i = children.size(); i-- > 0;) {
        reel::DisplayObject& child = *children[i];
        if (!child.visible()) {
            continue;
        }
        if (child.name() == name) {
            return &child;
        }
        if (reel::DisplayObject* found = shownNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" {

// A buffer of `length` bytes the page writes a text into before the call that reads it.
EMSCRIPTEN_KEEPALIVE char* kidney_text(int length) {
    g_text.assign(static_cast<size_t>(length < 0 ? 0 : length), '\0');
    return g_text.data();
}

// Starts the app on a canvas of `width` x `height` pixels (the page's Module.canvas, where it
// gave one, is drawn on by the module itself), reporting the architecture text the
// page wrote through kidney_text (the build's own when empty). 0 when the start is under way:
// the page's `started(ok)` follows once the main movie plays or could not start (its line is
// printed). 1 when the app runs already.
EMSCRIPTEN_KEEPALIVE int kidney_start(int width, int height, int flags) {
    if (g_app) {
        return 1;
    }
    std::string architecture = g_text.empty() ? reel::AppRuntime::buildArchitecture() : g_text;
    g_app = std::make_unique<WebApp>(std::move(architecture), flags);
    g_app->backend().resize(width, height);
    g_app->backend().startCompositor();
    kidney_page_share_idle_time();
    g_app->start([](const std::string& error) {
        if (!error.empty()) {
            std::fprintf(stderr, "kidney-web: cannot start the main movie: %s\n", error.c_str());
        }
        kidney_page_started(error.empty() ? 1 : 0);
    });
    return 0;
}

// An animation frame at `nowMs` (the page's clock): 0 when the canvas keeps what it shows, 1
// when a frame waits in kidney_frame_pixels for the page to put on its canvas, 2 when the frame
// is on the canvas (see WebFrame).
EMSCRIPTEN_KEEPALIVE int kidney_frame(double nowMs) {
    return g_app ? static_cast<int>(g_app->backend().animationFrame(nowMs)) : 0;
}

// `ticks` ticks at once (the manual clock); returns as kidney_frame does.
EMSCRIPTEN_KEEPALIVE int kidney_tick(int ticks) {
    return g_app ? static_cast<int>(g_app->backend().runTicks(ticks)) : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* kidney_frame_pixels() {
    return g_app ? g_app->backend().pixels() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int kidney_frame_width() {
    return g_app ? g_app->backend().width() : 0;
}
EMSCRIPTEN_KEEPALIVE int kidney_frame_height() {
    return g_app ? g_app->backend().height() : 0;
}

EMSCRIPTEN_KEEPALIVE void kidney_resize(int width, int height) {
    if (g_app) {
        g_app->backend().resize(width, height);
    }
}

EMSCRIPTEN_KEEPALIVE void kidney_tap(double x, double y) {
    if (g_app) {
        g_app->backend().tap(x, y);
    }
}

// A tap on the shown control named by the text the page wrote through kidney_text (a key the
// page turns into a tap), at a point where hit testing gives the tap to it, as any tap goes.
// Returns where it tapped in whole canvas pixels (x, y), or null when no point reaches it.
EMSCRIPTEN_KEEPALIVE const int* kidney_tap_control() {
    static int at[2];
    if (!g_app) {
        return nullptr;
    }
    reel::Player& player = g_app->player();
    reel::DisplayObject* control = shownNamed(player.stage(), g_text);
    std::optional<reel::StagePoint> p = control ? reel::tapPoint(player, *control) : std::nullopt;
    if (!p) {
        return nullptr;
    }
    reel::StageMapping m =
        reel::StageMapping::fit(player.stageWidth(), player.stageHeight(), g_app->backend().width(),
                                g_app->backend().height());
    reel::StagePoint out = m.toOutput(p->x, p->y);
    at[0] = static_cast<int>(out.x);
    at[1] = static_cast<int>(out.y);
    g_app->backend().tap(out.x, out.y);
    return at;
}

EMSCRIPTEN_KEEPALIVE void kidney_set_active(int active) {
    if (g_app) {
        g_app->backend().setActive(active != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void kidney_audio_pulls(int pulls) {
    if (g_app) {
        g_app->backend().setAudioPulls(pulls != 0);
    }
}

// The next `frames` frames of the mix, interleaved stereo floats at 48 kHz.
EMSCRIPTEN_KEEPALIVE const float* kidney_mix(int frames) {
    return g_app ? g_app->backend().mix(frames) : nullptr;
}

// Where the stage lies on the canvas: left, top, width, height in canvas pixels.
EMSCRIPTEN_KEEPALIVE const int* kidney_stage_rect() {
    if (g_app) {
        reel::StageMapping m =
            reel::StageMapping::fit(g_app->player().stageWidth(), g_app->player().stageHeight(),
                                    g_app->backend().width(), g_app->backend().height());
        g_stageRect[0] = m.left;
        g_stageRect[1] = m.top;
        g_stageRect[2] = m.width;
        g_stageRect[3] = m.height;
    }
    return g_stageRect;
}

// The main movie's frame, 0 before it starts; whether it has reached the app's first screen.
EMSCRIPTEN_KEEPALIVE int kidney_main_frame() {
    return g_app ? g_app->mainFrame() : 0;
}
EMSCRIPTEN_KEEPALIVE int kidney_title_reached() {
    return g_app && g_app->mainFrame() >= reel::setup().firstScreenFrame ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int kidney_loads_pending() {
    return g_app ? static_cast<int>(g_app->player().pendingLoads()) : 0;
}
// Of those, the ones whose movie has arrived and is ready: the next tick delivers them.
EMSCRIPTEN_KEEPALIVE int kidney_loads_ready() {
    return g_app ? static_cast<int>(g_app->player().readyLoads()) : 0;
}
EMSCRIPTEN_KEEPALIVE double kidney_ticks() {
    return g_app ? static_cast<double>(g_app->player().tickCount()) : 0;
}
// Until when (performance.now()'s clock) the page is free before the next tick; 0 when no
// tick is due.
EMSCRIPTEN_KEEPALIVE double kidney_idle_until() {
    return g_app ? g_app->backend().idleUntil() : 0;
}

// What drawing holds, in bytes: 0 the picture cache's rasters (in the module's memory), 1 the
// page's textures of them.
EMSCRIPTEN_KEEPALIVE double kidney_drawing_bytes(int which) {
    if (!g_app) {
        return 0;
    }
    reel::WebBackend& b = g_app->backend();
    return static_cast<double>(which == 0 ? b.pictures().bytes() : b.compositor().textureBytes());
}

// How frames reach the canvas: 0 not at all yet, 1 WebGL, 2 canvas 2D, 3 frames drawn in
// software (see WebComposite).
EMSCRIPTEN_KEEPALIVE int kidney_compositor() {
    return g_app ? static_cast<int>(g_app->backend().compositor().kind()) : 0;
}

// The last animation frame's work: 0 ticks run, 1 their milliseconds, 2 the drawing's, 3 the
// pictures the drawing rasterised itself.
EMSCRIPTEN_KEEPALIVE double kidney_frame_time(int which) {
    if (!g_app) {
        return 0;
    }
    const reel::WebFrameTimes& t = g_app->backend().lastFrame();
    switch (which) {
        case 0:
            return t.ticks;
        case 1:
            return t.tickMs;
        case 2:
            return t.drawMs;
        default:
            return t.rasterised;
    }
}

}  // extern "C"
