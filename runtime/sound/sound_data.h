#pragma once

// Sounds as the mixer plays them: 16-bit PCM at 48 kHz, interleaved channels, either held whole
// in memory or decoded from an Opus file as they play.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reel {

inline constexpr int kMixRate = 48000;

class OpusSound;

struct SoundData {
    int channels = 1;  // 1 or 2
    // The whole sound, where `opus` is null.
    std::vector<int16_t> samples;
    // A sound decoded as it plays (see opus_sound.h); `samples` is then empty.
    std::shared_ptr<OpusSound> opus;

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

// Decodes an Ogg Opus file held in memory, whole. Bounded: refuses more than `maxFrames`
// frames, and a header output gain past +/-24 dB.
DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames = kMaxSoundFrames);

// What playing the file will meet, found without decoding any audio: its headers as decodeOpus
// reads them, every page's checksum and sequence and every packet's framing. `frames` is the
// length its packets add up to; `error` what would refuse it (a one-line fault).
struct OpusCheck {
    int channels = 1;
    size_t frames = 0;
    std::string error;

    size_t decodedBytes() const { return frames * static_cast<size_t>(channels) * sizeof(int16_t); }
};
OpusCheck checkOpus(std::string_view bytes, size_t maxFrames = kMaxSoundFrames);

}  // namespace reel
