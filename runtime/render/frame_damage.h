#pragma once

// What changed on an output from one frame to the next, as a few rectangles of output pixels,
// so that a window redraws and uploads only those. A frame is the list of rasters it draws, back
// to front: each with the object it stands for (to match it with the frame before), its pixels
// (the raster's serial), where they go and how opaque. An item whose pixels, place or opacity
// changed damages where it was and where it is; one that came or went, where it is or was; one
// whose order among the others changed, where it is. Everything else is drawn as it was.

#include <cstdint>
#include <vector>

#include "runtime/movie/matrix.h"
#include "runtime/render/picture_cache.h"

namespace reel {

struct DamageItem {
    const void* source = nullptr;  // only matched, never read: the same object as before
    uint64_t serial = 0;           // the raster's: the same serial, the same pixels
    Matrix r;                      // raster pixels to output pixels
    int width = 0, height = 0;     // of the raster
    double alpha = 1;
};

class FrameDamage {
  public:
    // More rectangles than this are merged; where they would cover most of the output anyway,
    // the whole output is redrawn instead.
    static constexpr size_t kMaxRects = 8;

    // The rectangles of a `width` x `height` output, inside `clip` (what the items may draw
    // on), in which the frame of `items` differs from the last frame given here; empty when
    // nothing changed. The whole output after a change of size or `backdrop` (whatever else a
    // frame draws under its items), for the first frame, and after redrawAll().
    std::vector<PixelBox> changed(int width, int height, const PixelBox& clip, uint64_t backdrop,
                                  const std::vector<DamageItem>& items);
    // The next frame is drawn whole (its window was exposed, its textures lost).
    void redrawAll() { m_whole = true; }

    // The output pixels an item may change: its raster's corners mapped, widened by what
    // filtering spreads.
    static PixelBox reach(const DamageItem& item);

  private:
    struct Drawn {
        DamageItem item;
        PixelBox box;
    };
    std::vector<Drawn> m_last;
    int m_width = 0, m_height = 0;
    PixelBox m_clip;
    uint64_t m_backdrop = 0;
    bool m_whole = true;
};

// `a` and `b` overlap.
bool intersects(const PixelBox& a, const PixelBox& b);
// The pixels of both; empty when they do not overlap.
PixelBox intersection(const PixelBox& a, const PixelBox& b);

}  // namespace reel
