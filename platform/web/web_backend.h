#pragma once

// The page's side of the app: runs a player's ticks as the page's animation frames come or as a
// test asks for them (none while the page is hidden), has each changed frame composited on the
// page's canvas at its size (see WebCompositor; drawn in software where the page cannot, and,
// where the page gave no canvas, into RGBA pixels it puts there itself), passes the page's
// visibility on as activation and deactivation, and gives the mix to the page's audio graph. Taps,
// activation, the pace of the ticks and the silent mix are the window's (see FrontEnd).

#include <cstdint>
#include <vector>

#include "platform/front_end.h"
#include "platform/web/web_app_runtime.h"
#include "platform/web/web_compositor.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/frame_damage.h"
#include "runtime/render/renderer.h"

namespace reel {

class Player;

// Milliseconds of the last animation frame's work.
struct WebFrameTimes {
    int ticks = 0;
    double tickMs = 0;   // advance, for all its ticks
    double drawMs = 0;   // render and convert; 0 when the frame was unchanged
    int rasterised = 0;  // pictures the drawing rasterised (or tinted) itself
};

// What an animation frame left for the page.
enum class WebFrame {
    Unchanged = 0,  // nothing new: the canvas keeps what it shows
    Pixels = 1,     // a frame waits in pixels(), for the page to put on its canvas
    Shown = 2,      // the frame is on the canvas already
};

class WebBackend {
  public:
    // Not owning `player`, `runtime` or `pictures` (the cache the player's loads and hit tests
    // use, see usePictureCache); all must outlive the backend.
    WebBackend(Player& player, WebAppRuntime& runtime, PictureCache& pictures);

    // Takes the page's canvas (Module.canvas) for the compositor, if the page gave one.
    WebComposite startCompositor();
    WebCompositor& compositor() { return m_compositor; }
    PictureCache& pictures() { return m_renderer.cache(); }

    // The canvas's size in pixels (clamped to what a frame buffer takes).
    void resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // An animation frame at `nowMs`: runs the ticks due and draws.
    WebFrame animationFrame(double nowMs);
    // Runs `ticks` ticks at once, whatever the time, and draws (a test's manual clock).
    WebFrame runTicks(int ticks);
    // The output's scale, in canvas pixels per stage unit.
    double outputScale() const;
    // Until when (on the clock of animationFrame) the page's thread is free for other work
    // before the next tick is due; 0 when no tick is due (inactive, or ticks only when asked).
    double idleUntil() const;
    // The last frame drawn: width() x height() RGBA pixels, rows packed.
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(m_rgba.data()); }
    const WebFrameTimes& lastFrame() const { return m_times; }

    // A tap at canvas pixel (x, y) (see FrontEnd::tap).
    void tap(double x, double y) { m_core.tap(x, y, m_width, m_height); }
    void setActive(bool active);
    bool active() const { return m_core.active(); }

    // Whether the page's audio graph pulls the mix now; while it does not, each tick runs its
    // 1/24 s of the mix into nothing.
    void setAudioPulls(bool pulls) { m_core.setMixPulled(pulls); }
    // The next `frames` frames of the mix, interleaved stereo; valid until the next call.
    const float* mix(int frames);

  private:
    WebFrame draw();

    Player& m_player;
    FrontEnd m_core;
    Renderer m_renderer;
    WebCompositor m_compositor;
    FrameBuffer m_frame;   // where frames are drawn in software, kept from one to the next
    FrameDamage m_damage;  // what changed in it
    std::vector<uint32_t> m_rgba;
    std::vector<float> m_mix;
    WebFrameTimes m_times;
    int m_width = 0;
    int m_height = 0;
    bool m_redraw = true;  // the canvas is to be drawn anew, changed or not
};

}  // namespace reel
