#pragma once

// Decoded sound: 16-bit PCM at 48 kHz, interleaved channels.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reel {

inline constexpr int kMixRate = 48000;

struct SoundData {
    int channels = 1;  // 1 or 2
    std::vector<int16_t> samples;

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
};

using SoundDataPtr = std::shared_ptr<const SoundData>;

struct DecodeResult {
    SoundDataPtr sound;  // null on failure
    std::string error;
};

// The longest sound decoded: ten minutes.
inline constexpr size_t kMaxSoundFrames = 48000u * 60u * 10u;

// Decodes an Ogg Opus file held in memory. Bounded: refuses more than `maxFrames` frames, and
// a header output gain past +/-24 dB.
DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames = kMaxSoundFrames);

// What decoding would make, read from the headers and the last page alone (no audio is
// decoded): the channels decoded (1 or 2) and the length the stream claims. `error` holds what
// decodeOpus would refuse from the headers already.
struct SoundProbe {
    int channels = 1;
    size_t frames = 0;
    std::string error;

    size_t decodedBytes() const { return frames * static_cast<size_t>(channels) * sizeof(int16_t); }
};
SoundProbe probeOpus(std::string_view bytes, size_t maxFrames = kMaxSoundFrames);

}  // namespace reel
