#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

#include "runtime/core/player.h"
#include "runtime/load/worker_pool.h"
#include "runtime/sound/mixer.h"

namespace reel {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double milliseconds(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// Drivers that draw nowhere a person can see: used only when asked for by name.
bool drawsNowhere(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Starts SDL's video on a driver that shows a window: the one SDL_VIDEODRIVER names, else the
// first of SDL's own list that starts. Empty on success, else what each driver said.
std::string startVideo() {
    if (SDL_getenv("SDL_VIDEODRIVER")) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? "" : SDL_GetError();
    }
    std::string errors;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string driver = SDL_GetVideoDriver(i);
        // Without a runtime folder no compositor can be reached; probing would only print.
        if (drawsNowhere(driver) || (driver == "wayland" && !SDL_getenv("XDG_RUNTIME_DIR"))) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            return {};
        }
        errors += (errors.empty() ? "" : ", ") + std::string(SDL_GetError());
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    const char* display = SDL_getenv("DISPLAY");
    errors += display ? std::string("; DISPLAY is ") + display : "; DISPLAY is not set";
    return errors;
}

}  // namespace

struct SdlBackend::Waker {
    std::mutex mutex;
    bool on = true;
    Uint32 event = static_cast<Uint32>(-1);
    void wake() {
        std::lock_guard lock(mutex);
        if (on && event != static_cast<Uint32>(-1)) {
            SDL_Event e{};
            e.type = event;
            SDL_PushEvent(&e);
        }
    }
    void off() {
        std::lock_guard lock(mutex);
        on = false;
    }
};

SdlBackend::SdlBackend(PictureCache& pictures, SdlBackendOptions options)
    : m_options(std::move(options)),
      m_runtime(m_window, m_options.architecture),
      m_renderer(pictures),
      m_waker(std::make_shared<Waker>()) {
    m_renderer.setWorkAhead(true);
    // From the first picture on (the title's are rasterised while the display opens): a
    // window that composites gives back the pixels of rasters it holds as textures, and those
    // it lets go then come back unpacked rather than drawn again.
    m_renderer.cache().setPacking(true);
    // A load's first-frame rasters wake the loop to upload them before the load arrives.
    m_renderer.cache().setOfferedObserver([waker = m_waker] { waker->wake(); });
}

SdlBackend::~SdlBackend() {
    m_waker->off();
    // The audio thread stops before anything it reads goes; SDL itself goes last.
    m_audio.close();
    m_window.close();
    if (m_video) {
        if (m_runtime.keepAwake()) {
            SDL_EnableScreenSaver();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SDL_Quit();
}

std::string SdlBackend::openDisplay(const std::function<void(int, int)>& sizeKnown) {
    // A hardware back key arrives as a key instead of ending the app on its own.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Mouse clicks stay mouse clicks; touches are read as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string error = startVideo();
    if (!error.empty()) {
        return error;
    }
    m_video = true;
    {
        static const Uint32 offeredEvent = SDL_RegisterEvents(1);
        std::lock_guard lock(m_waker->mutex);
        m_waker->event = offeredEvent;
    }
    if (sizeKnown) {
        int width = 0, height = 0;
        SdlWindow::expectedSize(m_options.window, width, height);
        sizeKnown(width, height);
    }
    error = m_window.open(m_options.window);
    if (!error.empty()) {
        return error;
    }
    return {};
}

std::string SdlBackend::openAudio(Mixer& mixer) {
    return m_audio.open(mixer, m_options.audioBufferFrames);
}

bool SdlBackend::inject(const SDL_Event& event) {
    SDL_Event copy = event;
    return SDL_PushEvent(&copy) == 1;
}

bool SdlBackend::handle(const SDL_Event& event, Player& player) {
    using Kind = InputAction::Kind;
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            m_minimized = true;
            FrameBuffer::giveBackKeptPixels();  // nothing is drawn until it is shown again
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
            m_minimized = false;
        }
        // Whatever the window showed may be gone: the next frame is shown again in full.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN) {
            m_redraw = true;
        }
    }
    InputAction a = translateEvent(event, m_window);
    switch (a.kind) {
        case Kind::None:
            break;
        case Kind::Tap:
            tap(player, a.x, a.y);
            break;
        case Kind::Key:
            m_runtime.notifyKey(a.key);
            break;
        case Kind::Deactivate:
            m_core->setActive(false);
            break;
        case Kind::Activate:
            m_core->setActive(true);
            break;
        case Kind::Close:
            m_end = LoopEnd::WindowClosed;
            return true;
        case Kind::Resized:
            m_window.refreshSize();
            m_redraw = true;
            break;
        case Kind::DeviceReset:
            m_window.dropTexture();
            m_redraw = true;
            break;
    }
    if (m_runtime.quitRequested()) {
        m_end = LoopEnd::AppQuit;
        return true;
    }
    return false;
}

void SdlBackend::tap(Player& player, double outputX, double outputY) {
    const int width = m_window.outputWidth(), height = m_window.outputHeight();
    if (m_core->tap(outputX, outputY, width, height)) {
        const double scale =
            StageMapping::fit(player.stageWidth(), player.stageHeight(), width, height).scale;
        m_touchMark.tap(outputX, outputY, scale, m_stats.frames);
    }
}

bool SdlBackend::drainEvents(Player& player) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (handle(event, player)) {
            return true;
        }
    }
    return false;
}

std::vector<DrawItem> SdlBackend::overlays(Player& player, int width, int height) {
    std::vector<DrawItem> items;
    if (m_frameOverlay && m_overlayScratch.resize(width, height)) {
        std::memset(m_overlayScratch.words(), 0, m_overlayScratch.bytes());
        m_overlayScratch.markDirty();
        m_frameOverlay(player, m_overlayScratch);
        // The same drawing as the frame before keeps its raster, so nothing is drawn again.
        const FrameBuffer* before = m_overlay ? &m_overlay->image : nullptr;
        if (!before || before->width() != width || before->height() != height ||
            std::memcmp(before->words(), m_overlayScratch.words(), before->bytes()) != 0) {
            m_overlay = rasterOfPixels(std::move(m_overlayScratch));
        }
        items.push_back({m_overlay, Matrix{}, 1, &m_overlay});
    }
    if (std::optional<DrawItem> mark = m_touchMark.item(m_stats.frames)) {
        items.push_back(std::move(*mark));
    }
    return items;
}

void SdlBackend::drawAndPresent(Player& player) {
    auto start = Clock::now();
    const int width = m_window.outputWidth(), height = m_window.outputHeight();
    std::vector<DrawItem> over = overlays(player, width, height);
    // A frame in which nothing moved is neither drawn nor uploaded again: the window keeps it.
    // Marks over the stage are drawn (and drawn away) where they change.
    const bool marks = !over.empty() || m_overlaysShown;
    m_overlaysShown = !over.empty();
    if (!m_redraw && !marks && !m_window.settling() &&
        m_renderer.unchanged(player, width, height)) {
        ++m_stats.unchangedFrames;
        m_stats.drawTotal += millisecondsBetween(start, Clock::now());
        return;
    }
    if (m_redraw) {
        m_window.redrawAll();
        m_damage.redrawAll();
    }
    m_redraw = false;
    if (m_window.composites()) {
        FramePlan plan = m_renderer.plan(player, width, height);
        plan.items.insert(plan.items.end(), over.begin(), over.end());
        auto planned = Clock::now();
        const SdlWindow::Shown composited = m_window.present(plan);
        if (composited != SdlWindow::Shown::Refused) {
            m_frame = FrameBuffer();  // not needed while the window composites
            m_stats.drawTotal += millisecondsBetween(start, planned);
            m_stats.presentTotal += millisecondsBetween(planned, Clock::now());
            if (composited == SdlWindow::Shown::Anew) {
                shown();
            } else {
                ++m_stats.unchangedFrames;
            }
            return;
        }
    }
    if (!m_frame.valid() || m_frame.width() != width || m_frame.height() != height) {
        m_damage.redrawAll();  // a new frame holds nothing yet
    }
    if (!m_frame.resize(width, height)) {
        return;
    }
    const std::vector<PixelBox> changed = m_renderer.renderChanged(player, m_frame, m_damage, over);
    auto drawn = Clock::now();
    m_stats.drawTotal += millisecondsBetween(start, drawn);
    if (changed.empty()) {
        ++m_stats.unchangedFrames;
        return;
    }
    const bool shownAnew = m_window.present(m_frame.words(), m_frame.stride(), changed);
    m_stats.presentTotal += millisecondsBetween(drawn, Clock::now());
    if (shownAnew) {
        shown();
    }
}

void SdlBackend::uploadOffered(double nextTickMs) {
    if (m_minimized) {
        m_renderer.cache().takeOffered();  // nothing is drawn until it is shown again
        return;
    }
    m_window.uploadOffered(m_renderer.cache(), [nextTickMs] {
        return milliseconds(Clock::now()) + SdlCompositor::kUploadMarginMs < nextTickMs;
    });
}

void SdlBackend::shown() {
    if (m_shownObserver) {
        m_shownObserver();
    }
    if (m_afterFirstFrame) {
        std::function<void()> work = std::move(m_afterFirstFrame);
        m_afterFirstFrame = nullptr;
        work();
    }
}

LoopEnd SdlBackend::run(Player& player) {
    m_end = LoopEnd::AppQuit;
    if (m_runtime.quitRequested()) {
        return m_end;
    }
    FrontEnd& core = m_core.emplace(player, m_runtime);
    core.setMixPulled(m_audio.isOpen());
    // Nothing waits for a load here: loads and sound decoding beside the loop yield to it.
    WorkerPool::loads().setBackground(true);
    WorkerPool::decodes().setBackground(true);
    while (true) {
        const auto start = Clock::now();
        // Behind, the ticks due run in a row (a few at most), each after the input that came
        // before it: an event is read before the tick that follows it.
        for (int due = core.ticksDue(milliseconds(start)); due > 0; --due) {
            if (m_tickObserver) {
                m_tickObserver(player.tickCount());
            }
            if (drainEvents(player)) {
                return m_end;
            }
            core.tick();
            if (core.quitting()) {
                return LoopEnd::AppQuit;
            }
        }
        m_stats.tickTotal += millisecondsBetween(start, Clock::now());
        if (!m_minimized) {
            drawAndPresent(player);
        }
        auto presented = Clock::now();
        ++m_stats.frames;
        m_stats.slowestFrame =
            std::max(m_stats.slowestFrame, millisecondsBetween(start, presented));

        for (double now = milliseconds(Clock::now()); now < core.nextTickMs();
             now = milliseconds(Clock::now())) {
            uploadOffered(core.nextTickMs());
            now = milliseconds(Clock::now());
            if (now >= core.nextTickMs()) {
                break;
            }
            const double wait = std::ceil(core.nextTickMs() - now);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max(wait, 1.0))) &&
                handle(event, player)) {
                return m_end;
            }
        }
    }
}

}  // namespace reel
