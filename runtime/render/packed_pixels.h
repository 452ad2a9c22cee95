#pragma once

// An image's pixels kept as runs of equal words, row by row, and the words between them as they
// are. Pictures of flat colour (most of them) pack to a hundredth of their size or less, so a
// raster whose pixels have been given back (see PictureCache::discardPixels) is unpacked again
// quickly instead of being drawn from its SVG.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reel {

class FrameBuffer;

class PackedPixels {
  public:
    // Empty when `image` would take more than `maxBytes` packed (or is not valid).
    static PackedPixels pack(const FrameBuffer& image, size_t maxBytes);

    bool empty() const { return m_runs.empty(); }
    size_t bytes() const { return m_runs.size() * sizeof(uint32_t); }
    // Writes the pixels back into `image`, which has the size packed; false (nothing written)
    // when it has not.
    bool unpack(FrameBuffer& image) const;

  private:
    int m_width = 0, m_height = 0;
    // Runs, none going past its row: a length and the word repeated, or a length (marked) and
    // the words as they are (see pack).
    std::vector<uint32_t> m_runs;
};

}  // namespace reel
