// The app in the browser: the page (web/app.js) starts it and drives it through the functions
// below, one call per animation frame, tap, visibility change and audio buffer. The program's
// main() only says what to play (setWebAppSetup), so that the same module can run scripted
// sessions instead.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/web/web_app.h"
#include "platform/web/web_app_runtime.h"
#include "platform/web/web_backend.h"
#include "runtime/core/player.h"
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

namespace {

// Where the player reads the package: the site's `package/` folder beside the page.
constexpr const char* kPackageDir = "package";

// Flags of kidney_start.
constexpr int kPrintEvents = 1;  // also the runner's `--events` lines
constexpr int kManualClock = 2;  // ticks only when asked, milliseconds from the tick count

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
              reel::PlayerOptions o;
              o.packageDir = kPackageDir;
              // The real clock and loads completing at the first tick after they arrive, as in
              // the window; a manual clock counts milliseconds in ticks, as headless runs do.
              o.realClock = (flags & kManualClock) == 0;
              o.loadTicks = -1;
              o.loadThreads = false;
              o.mixPerTick = false;
              o.trace = printLine;
              return o;
          }()),
          m_backend(m_player, m_runtime) {
        m_player.setObserver(this);
    }

    std::string start() {
        const reel::WebAppSetup& s = reel::setup();
        if (s.mainMovie.empty()) {
            return "no main movie set";
        }
        if (s.registerClasses) {
            s.registerClasses(m_player, m_runtime);
        }
        return m_player.startMain(s.mainMovie);
    }

    reel::Player& player() { return m_player; }
    reel::WebBackend& backend() { return m_backend; }
    int mainFrame() const { return m_mainFrame; }

  private:
    void event(const std::string& line) {
        if (m_events) {
            printLine("# " + line);
        }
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
    reel::Player m_player;
    reel::WebBackend m_backend;
};

std::unique_ptr<WebApp> g_app;
std::string g_text;  // text handed in by the page (kidney_text)
int g_stageRect[4];

}  // namespace

extern "C" {

// A buffer of `length` bytes the page writes a text into before the call that reads it.
EMSCRIPTEN_KEEPALIVE char* kidney_text(int length) {
    g_text.assign(static_cast<size_t>(length < 0 ? 0 : length), '\0');
    return g_text.data();
}

// Starts the app on a canvas of `width` x `height` pixels, reporting the architecture text the
// page wrote through kidney_text (the build's own when empty). 0 when the main movie started;
// 1 when it could not (its line is printed) or the app runs already.
EMSCRIPTEN_KEEPALIVE int kidney_start(int width, int height, int flags) {
    if (g_app) {
        return 1;
    }
    std::string architecture = g_text.empty() ? reel::AppRuntime::buildArchitecture() : g_text;
    g_app = std::make_unique<WebApp>(std::move(architecture), flags);
    g_app->backend().resize(width, height);
    std::string error = g_app->start();
    if (!error.empty()) {
        std::fprintf(stderr, "kidney-web: cannot start the main movie: %s\n", error.c_str());
        g_app.reset();
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE int kidney_frame(double nowMs) {
    return g_app && g_app->backend().animationFrame(nowMs) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kidney_tick(int ticks) {
    return g_app && g_app->backend().runTicks(ticks) ? 1 : 0;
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
EMSCRIPTEN_KEEPALIVE double kidney_ticks() {
    return g_app ? static_cast<double>(g_app->player().tickCount()) : 0;
}
// The last animation frame's work: 0 ticks run, 1 their milliseconds, 2 the drawing's.
EMSCRIPTEN_KEEPALIVE double kidney_frame_time(int which) {
    if (!g_app) {
        return 0;
    }
    const reel::WebFrameTimes& t = g_app->backend().lastFrame();
    return which == 0 ? t.ticks : which == 1 ? t.tickMs : t.drawMs;
}

}  // extern "C"
