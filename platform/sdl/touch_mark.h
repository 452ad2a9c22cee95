#pragma once

// A small mark where a tap lands, shown by the window for a moment over the stage: something a
// child sees answer every tap, also where the app does nothing with it. It is the window's own
// drawing, outside the stage: no display object, nothing a tap reaches, nothing the app, its
// trace, a screenshot or the mix can see.

#include <cstdint>
#include <optional>

#include "runtime/render/renderer.h"

namespace reel {

class TouchMark {
  public:
    // Frames a mark shows for: under half a second.
    static constexpr uint64_t kFrames = 10;

    // A tap at output point (x, y) on frame `frame`, on an output of `scale` pixels per stage
    // unit.
    void tap(double x, double y, double scale, uint64_t frame);
    // The mark as the window draws it on frame `frame`, over the stage; none once it faded.
    std::optional<DrawItem> item(uint64_t frame);
    bool showing(uint64_t frame) const { return m_shown && frame < m_frame + kFrames; }

  private:
    RasterPtr m_ring;  // at m_scale
    double m_scale = 0;
    double m_x = 0, m_y = 0;
    uint64_t m_frame = 0;
    bool m_shown = false;
};

}  // namespace reel
