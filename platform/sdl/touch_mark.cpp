#include "platform/sdl/touch_mark.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace reel {

namespace {

// In stage units: a little more than a fingertip on a tablet.
constexpr double kDiameter = 60;

// A bright blue ring edged in white over a pale disc, seen on light and dark pictures alike.
RasterPtr ring(double scale) {
    const int side = std::max(8, static_cast<int>(std::ceil(kDiameter * scale)));
    FrameBuffer image(side, side);
    if (!image.valid()) {
        return nullptr;
    }
    cairo_t* cr = cairo_create(image.surface());
    const double c = side / 2.0, line = std::max(2.0, 6 * scale);
    cairo_arc(cr, c, c, c - line, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line + 3 * scale);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgba(cr, 0.12, 0.45, 0.9, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    image.markDirty();
    return rasterOfPixels(std::move(image));
}

}  // namespace

void TouchMark::tap(double x, double y, double scale, uint64_t frame) {
    if (!(scale > 0)) {
        return;
    }
    if (!m_ring || scale != m_scale) {
        m_ring = ring(scale);
        m_scale = scale;
    }
    m_x = x;
    m_y = y;
    m_frame = frame;
    m_shown = m_ring != nullptr;
}

std::optional<DrawItem> TouchMark::item(uint64_t frame) {
    if (!showing(frame) || frame < m_frame) {
        m_shown = m_shown && frame < m_frame + kFrames;
        return std::nullopt;
    }
    // Grows a little and fades.
    const double t = static_cast<double>(frame - m_frame) / kFrames;
    const double grow = 0.6 + 0.4 * t;
    const double side = m_ring->image.width() * grow;
    const Matrix r{grow, 0, 0, grow, m_x - side / 2, m_y - side / 2};
    return DrawItem{m_ring, r, 1 - t * t, this};
}

}  // namespace reel
