#include "platform/web/web_backend.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "runtime/core/player.h"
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
    : m_player(player), m_core(player, runtime), m_renderer(pictures) {
    // Frames follow one another: what the timelines will show is rasterised ahead in the page's
    // idle time (see WorkerPool::lendIdleTime), and the shell's pictures stay cached apart from
    // the scenes'. The shell's screens are not all made ahead: each would cost the page's thread
    // what a worker thread costs a window, and their memory twice (cache and canvas).
    m_renderer.setWorkAhead(true);
    pictures.setResidentAhead(true);
}

void WebBackend::resize(int width, int height) {
    width = std::clamp(width, 1, kMaxImageSide);
    height = std::clamp(height, 1, kMaxImageSide);
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_redraw = true;
    }
}

WebComposite WebBackend::startCompositor() {
    m_redraw = true;
    return m_compositor.start(WebComposite::WebGl);
}

double WebBackend::outputScale() const {
    return StageMapping::fit(m_player.stageWidth(), m_player.stageHeight(), m_width, m_height)
        .scale;
}

double WebBackend::idleUntil() const {
    // The tick's own frame needs a moment before it is due.
    constexpr double kMarginMs = 3;
    const double next = m_core.nextTickMs();
    if (!m_core.active() || m_core.quitting() || next <= 0) {
        return 0;
    }
    return next - kMarginMs;
}

WebFrame WebBackend::animationFrame(double nowMs) {
    if (!m_core.active() || m_core.quitting()) {
        return WebFrame::Unchanged;
    }
    return runTicks(m_core.ticksDue(nowMs));
}

WebFrame WebBackend::runTicks(int ticks) {
    m_times = {};
    if (m_core.quitting()) {
        return WebFrame::Unchanged;
    }
    auto start = Clock::now();
    for (int i = 0; i < ticks && !m_core.quitting(); ++i) {
        m_core.tick();
        ++m_times.ticks;
    }
    m_times.tickMs = millisecondsSince(start);
    if (m_times.ticks == 0 && !m_redraw) {
        return WebFrame::Unchanged;
    }
    return draw();
}

WebFrame WebBackend::draw() {
    auto start = Clock::now();
    // A frame in which nothing moved is not drawn again: the canvas keeps it.
    if (m_width <= 0 || (!m_redraw && m_renderer.unchanged(m_player, m_width, m_height))) {
        return WebFrame::Unchanged;
    }
    const PictureCacheStats before = m_renderer.cache().stats();
    WebFrame result = WebFrame::Unchanged;
    const bool composites = m_compositor.composites();
    if (composites &&
        m_compositor.draw(m_renderer.plan(m_player, m_width, m_height), m_width, m_height)) {
        result = WebFrame::Shown;
    } else if (m_compositor.kind() != WebComposite::None) {
        // Drawn in software, into the frame kept from the last one where only what changed is
        // drawn again, and only that put on the canvas; whole where the canvas may show
        // something else (a composited frame that failed half way, a new size, a lost context).
        if (composites || m_redraw || m_frame.width() != m_width || m_frame.height() != m_height) {
            m_damage.redrawAll();
        }
        if (m_frame.resize(m_width, m_height)) {
            result = WebFrame::Shown;
            for (const PixelBox& box : m_renderer.renderChanged(m_player, m_frame, m_damage)) {
                if (!m_compositor.put(m_frame.words(), m_frame.stride(), m_width, m_height, box)) {
                    result = WebFrame::Unchanged;
                    m_damage.redrawAll();
                    break;
                }
            }
        }
    } else if (m_frame.resize(m_width, m_height)) {
        // No canvas of the module's: the page puts the frame on its own.
        m_renderer.render(m_player, m_frame);
        toRgba(m_frame, m_rgba);
        result = WebFrame::Pixels;
    }
    // Not shown (a context lost): drawn again at the next frame, changed or not.
    m_redraw = result == WebFrame::Unchanged;
    const PictureCacheStats after = m_renderer.cache().stats();
    m_times.rasterised =
        static_cast<int>(after.rasterised - before.rasterised + after.tinted - before.tinted);
    m_times.drawMs = millisecondsSince(start);
    return result;
}

void WebBackend::setActive(bool active) {
    if (m_core.setActive(active) && active) {
        m_redraw = true;  // a shown page may have dropped its canvas
    }
}

const float* WebBackend::mix(int frames) {
    frames = std::clamp(frames, 0, kMixRate);
    m_mix.resize(2 * static_cast<size_t>(frames));
    m_player.mixer().render(m_mix.data(), static_cast<size_t>(frames));
    return m_mix.data();
}

}  // namespace reel
