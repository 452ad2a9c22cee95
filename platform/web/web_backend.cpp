#include "platform/web/web_backend.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "runtime/core/player.h"
#include "runtime/render/stage_mapping.h"
#include "runtime/sound/mixer.h"

namespace reel {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Premultiplied ARGB words to the canvas's RGBA bytes (R, G, B, A in memory: on a little-endian
// machine, as WebAssembly is, the word 0xAABBGGRR). Frames are opaque, so premultiplied and
// straight colour are the same.
static_assert(std::endian::native == std::endian::little);

void toRgba(const FrameBuffer& frame, std::vector<uint32_t>& out) {
    const int width = frame.width(), height = frame.height();
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* rows = reinterpret_cast<const uint8_t*>(frame.words());
    uint32_t* to = out.data();
    for (int y = 0; y < height; ++y) {
        const auto* from =
            reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * frame.stride());
        for (int x = 0; x < width; ++x) {
            const uint32_t w = from[x];
            *to++ = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
        }
    }
}

}  // namespace

WebBackend::WebBackend(Player& player, WebAppRuntime& runtime, PictureCache& pictures)
    : m_player(player), m_runtime(runtime), m_renderer(pictures) {}

void WebBackend::resize(int width, int height) {
    width = std::clamp(width, 1, kMaxImageSide);
    height = std::clamp(height, 1, kMaxImageSide);
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_redraw = true;
    }
}

void WebBackend::tickOnce() {
    m_player.tick();
    if (!m_audioPulls) {
        // Nothing pulls the mix: run it here so that sounds still end in time.
        mix(kMixRate / kTicksPerSecond);
    }
}

bool WebBackend::animationFrame(double nowMs) {
    if (!m_active || m_runtime.quitRequested()) {
        return false;
    }
    return runTicks(m_pacer.ticksDue(nowMs));
}

bool WebBackend::runTicks(int ticks) {
    m_times = {};
    if (m_runtime.quitRequested()) {
        return false;
    }
    auto start = Clock::now();
    for (int i = 0; i < ticks && !m_runtime.quitRequested(); ++i) {
        tickOnce();
        ++m_times.ticks;
    }
    m_times.tickMs = millisecondsSince(start);
    if (m_times.ticks == 0 && !m_redraw) {
        return false;
    }
    return draw();
}

bool WebBackend::draw() {
    auto start = Clock::now();
    // A frame in which nothing moved is not drawn again: the canvas keeps it.
    if (m_width <= 0 || (!m_redraw && m_renderer.unchanged(m_player, m_width, m_height))) {
        return false;
    }
    if (!m_frame.resize(m_width, m_height)) {
        return false;
    }
    m_redraw = false;
    m_renderer.render(m_player, m_frame);
    toRgba(m_frame, m_rgba);
    m_times.drawMs = millisecondsSince(start);
    return true;
}

void WebBackend::tap(double x, double y) {
    if (!m_active || m_runtime.quitRequested()) {
        return;
    }
    // The renderer's own fit of the stage to the canvas, so a tap lands where it looks.
    StageMapping mapping =
        StageMapping::fit(m_player.stageWidth(), m_player.stageHeight(), m_width, m_height);
    if (mapping.onStage(x, y)) {
        StagePoint p = mapping.toStage(x, y);
        m_player.tapAt(p.x, p.y);
    }
}

void WebBackend::setActive(bool active) {
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (active) {
        m_pacer.restart();
        m_redraw = true;  // a shown page may have dropped its canvas
        m_runtime.notifyActivate();
    } else {
        m_runtime.notifyDeactivate();
    }
}

const float* WebBackend::mix(int frames) {
    frames = std::clamp(frames, 0, kMixRate);
    m_mix.resize(2 * static_cast<size_t>(frames));
    m_player.mixer().render(m_mix.data(), static_cast<size_t>(frames));
    return m_mix.data();
}

}  // namespace reel
