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

// Decodes an Ogg Opus file held in memory. Bounded: refuses more than `maxFrames` frames.
DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames = 48000u * 60u * 10u);

}  // namespace reel
