#include "runtime/render/packed_pixels.h"

#include <algorithm>

#include "runtime/render/frame_buffer.h"

namespace reel {

namespace {

// A run's first word: its length, with this bit set for a run of words written out one by one
// (they follow), clear for one word repeated (it follows).
constexpr uint32_t kWordsAsTheyAre = 0x80000000u;

}  // namespace

PackedPixels PackedPixels::pack(const FrameBuffer& image, size_t maxBytes) {
    PackedPixels packed;
    if (!image.valid()) {
        return packed;
    }
    const size_t maxWords = maxBytes / sizeof(uint32_t);
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    const int width = image.width();
    const uint32_t* row = image.words();
    std::vector<uint32_t>& runs = packed.m_runs;
    for (int y = 0; y < image.height(); ++y, row += rowWords) {
        size_t single = 0;  // the index of the run of single words being written, 0: none
        for (int x = 0; x < width;) {
            const uint32_t word = row[x];
            int end = x + 1;
            while (end < width && row[end] == word) {
                ++end;
            }
            // Edges drawn smooth are mostly words that differ from the next: those go as they
            // are, one word each, rather than two a run.
            if (end - x == 1) {
                if (single == 0) {
                    single = runs.size() + 1;
                    runs.push_back(kWordsAsTheyAre);
                }
                ++runs[single - 1];
                runs.push_back(word);
            } else {
                single = 0;
                runs.push_back(static_cast<uint32_t>(end - x));
                runs.push_back(word);
            }
            if (runs.size() > maxWords) {
                return {};
            }
            x = end;
        }
    }
    packed.m_width = image.width();
    packed.m_height = image.height();
    runs.shrink_to_fit();
    return packed;
}

bool PackedPixels::unpack(FrameBuffer& image) const {
    if (empty() || image.width() != m_width || image.height() != m_height) {
        return false;
    }
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    uint32_t* row = image.words();
    const uint32_t* run = m_runs.data();
    for (int y = 0; y < m_height; ++y, row += rowWords) {
        for (int x = 0; x < m_width;) {
            const uint32_t head = *run++;
            const auto length = static_cast<int>(head & ~kWordsAsTheyAre);
            if (head & kWordsAsTheyAre) {
                std::copy_n(run, length, row + x);
                run += length;
            } else {
                std::fill_n(row + x, length, *run++);
            }
            x += length;
        }
    }
    image.markDirty();
    return true;
}

}  // namespace reel
