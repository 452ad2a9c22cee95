/*
 * Run-length codes an image into (length, word) pairs and fills them back. Runs restart at each
 * row, so stride padding never enters the pairs and unpacking may use a different stride.
 */
#include "runtime/render/packed_pixels.h"

#include <algorithm>

#include "runtime/render/frame_buffer.h"

namespace reel {

PackedPixels PackedPixels::pack(const FrameBuffer& image, size_t maxBytes) {
    PackedPixels packed;
    if (!image.valid()) {
        return packed;
    }
    const size_t maxWords = maxBytes / sizeof(uint32_t);
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    const uint32_t* row = image.words();
    std::vector<uint32_t>& runs = packed.m_runs;
    for (int y = 0; y < image.height(); ++y, row += rowWords) {
        for (int x = 0; x < image.width();) {
            const uint32_t word = row[x];
            int end = x + 1;
            while (end < image.width() && row[end] == word) {
                ++end;
            }
            // Checked before each pair is added, so the limit is not passed: 20 bytes allow 5
            // words, and a third pair (4 + 2 > 5) gives up with an empty result.
            if (runs.size() + 2 > maxWords) {
                return {};
            }
            runs.push_back(static_cast<uint32_t>(end - x));
            runs.push_back(word);
            x = end;
        }
    }
    packed.m_width = image.width();
    packed.m_height = image.height();
    runs.shrink_to_fit();
    return packed;
}

bool PackedPixels::unpack(FrameBuffer& image) const {
    // The lengths in a row add up to m_width, so an image of another size would be filled wrongly
    // or past its end.
    if (empty() || image.width() != m_width || image.height() != m_height) {
        return false;
    }
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    uint32_t* row = image.words();
    size_t at = 0;
    for (int y = 0; y < m_height; ++y, row += rowWords) {
        for (int x = 0; x < m_width; at += 2) {
            const int length = static_cast<int>(m_runs[at]);
            std::fill_n(row + x, length, m_runs[at + 1]);
            x += length;
        }
    }
    image.markDirty();
    return true;
}

}  // namespace reel
