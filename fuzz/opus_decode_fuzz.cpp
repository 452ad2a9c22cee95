// Feeds arbitrary bytes to the Opus sound decoder: it must refuse them with a message or give a
// well-formed sound within the frame bound, never crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/sound/sound_data.h"

namespace {
// Ten seconds: long enough for any seed to decode in full, short enough that a stream of tiny
// packets claiming hours of sound is cut off quickly (and the bound itself is exercised).
constexpr size_t kMaxFrames = 10u * reel::kMixRate;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reel::DecodeResult result = reel::decodeOpus(bytes, kMaxFrames);
    if (!result.sound) {
        if (result.error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const reel::SoundData& sound = *result.sound;
    if (!result.error.empty() || (sound.channels != 1 && sound.channels != 2) ||
        sound.samples.size() % static_cast<size_t>(sound.channels) != 0 ||
        sound.frames() > kMaxFrames) {
        __builtin_trap();
    }
    return 0;
}
