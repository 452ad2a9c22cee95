#pragma once

// Records the mixer's output (48 kHz interleaved stereo floats) and writes it as a 16-bit PCM
// WAV file. The recording is held as 16-bit samples in blocks of one second, so it costs
// 192 kB per second and never copies what it already holds.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/sound/sound_data.h"

namespace reel {

class WavRecorder {
  public:
    static constexpr size_t kDefaultMaxFrames = size_t{kMixRate} * 60 * 30;  // 30 minutes

    // Frames beyond `maxFrames` are dropped (and counted).
    explicit WavRecorder(size_t maxFrames = kDefaultMaxFrames);

    void append(const float* frames, size_t count);
    void clear();

    size_t frames() const { return m_frames; }
    size_t droppedFrames() const { return m_dropped; }

    // Empty on success, else what went wrong.
    std::string writeWav(const std::filesystem::path& path) const;

  private:
    static constexpr size_t kBlockFrames = kMixRate;

    std::vector<std::vector<int16_t>> m_blocks;  // each holds kBlockFrames frames but the last
    size_t m_frames = 0;
    size_t m_maxFrames;
    size_t m_dropped = 0;
};

}  // namespace reel
