#pragma once

// The SDL backend: the window, the audio device, the app runtime, and the main loop that runs a
// player at 24 ticks a second (tick, draw, present, then wait for the next tick while handling
// input as it arrives, so a tap's sound starts without waiting for the tick). Taps, activation,
// the pace of the ticks and the silent mix are the page's (see FrontEnd).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/sdl/sdl_app_runtime.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/touch_mark.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"

namespace reel {

class Mixer;
class Player;

struct SdlBackendOptions {
    WindowOptions window;
    // The processor architecture the app runtime reports.
    std::string architecture = AppRuntime::buildArchitecture();
    int audioBufferFrames = SdlAudioOut::kDefaultBufferFrames;
};

enum class LoopEnd { AppQuit, WindowClosed };

// Times of the loop's work per frame (the wait for the next tick left out), in milliseconds.
struct LoopStats {
    uint64_t frames = 0;
    uint64_t unchangedFrames = 0;  // the same as the frame before: not drawn again
    double tickTotal = 0;
    double drawTotal = 0;
    double presentTotal = 0;
    double slowestFrame = 0;
};

class SdlBackend {
  public:
    // Draws from `pictures` (not owned; it must outlive the backend), the cache the player's
    // loads and hit tests use (see usePictureCache).
    explicit SdlBackend(PictureCache& pictures, SdlBackendOptions options = {});
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video and opens the window. Empty on success, else why no display is there.
    // `sizeKnown`, when given, is called as soon as the size the window's output will have can
    // be told (before the window is made, which is mostly waiting on the display), with 0 x 0
    // when it cannot.
    std::string openDisplay(const std::function<void(int width, int height)>& sizeKnown = {});
    // Opens the audio device on `mixer` (not owned; it must outlive the backend). Never fails:
    // returns a line when the app plays silently, else empty.
    std::string openAudio(Mixer& mixer);

    SdlAppRuntime& runtime() { return m_runtime; }
    SdlWindow& window() { return m_window; }
    const SdlAudioOut& audio() const { return m_audio; }

    // Runs `player` until the app quits or the window is closed.
    LoopEnd run(Player& player);

    // Puts an event in the queue the loop reads, as if the platform had sent it. Any thread.
    bool inject(const SDL_Event& event);
    // Called before every tick with the number of ticks run so far.
    void setTickObserver(std::function<void(uint64_t)> observer) {
        m_tickObserver = std::move(observer);
    }
    // Called with every frame, to draw into a transparent image of the output's size what the
    // window shows over the stage (kidney-app --show-hits), on the GPU as in software.
    void setFrameOverlay(std::function<void(Player&, FrameBuffer&)> overlay) {
        m_frameOverlay = std::move(overlay);
    }
    // Called after every frame that is shown anew (start-up is timed to the first one).
    void setShownObserver(std::function<void()> observer) { m_shownObserver = std::move(observer); }
    // Called once, after the first frame is shown: for work that would otherwise take the
    // cores that frame is drawn with (kidney-app's warm-up).
    void afterFirstFrame(std::function<void()> work) { m_afterFirstFrame = std::move(work); }
    const LoopStats& stats() const { return m_stats; }

  private:
    // Returns true when the loop is to end (m_end says why).
    bool handle(const SDL_Event& event, Player& player);
    bool drainEvents(Player& player);
    // A tap at an output point, through the front end's rule; the window marks where it landed.
    void tap(Player& player, double outputX, double outputY);
    void drawAndPresent(Player& player);
    // Uploads what loads offered for their movies' first frames while time is left before the
    // next tick at `nextTickMs` (see PictureCache::offer).
    void uploadOffered(double nextTickMs);
    void shown();
    // What the window draws over the stage this frame: the frame overlay and the touch mark.
    std::vector<DrawItem> overlays(Player& player, int width, int height);

    SdlBackendOptions m_options;
    SdlWindow m_window;
    SdlAppRuntime m_runtime;
    SdlAudioOut m_audio;
    bool m_video = false;
    bool m_minimized = false;
    bool m_redraw = true;  // the window's content is to be drawn anew, changed or not
    LoopEnd m_end = LoopEnd::AppQuit;
    std::function<void(uint64_t)> m_tickObserver;
    std::function<void(Player&, FrameBuffer&)> m_frameOverlay;
    std::function<void()> m_shownObserver;
    std::function<void()> m_afterFirstFrame;
    Renderer m_renderer;
    FrameBuffer m_frame;   // drawn in software: the frame shown, kept to redraw in parts
    FrameDamage m_damage;  // of m_frame
    TouchMark m_touchMark;
    RasterPtr m_overlay;  // what the frame overlay drew last
    FrameBuffer m_overlayScratch;
    bool m_overlaysShown = false;    // the last frame drew some: this one draws them away
    std::optional<FrontEnd> m_core;  // for the player being run
    LoopStats m_stats;
    // Wakes the loop from its wait when a load offers rasters; off once SDL goes.
    struct Waker;
    std::shared_ptr<Waker> m_waker;
};

}  // namespace reel
