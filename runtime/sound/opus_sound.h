#pragma once

// An Opus sound as a load leaves it: checked, and decoded only as it plays. Its first frames
// (the head) are decoded once, before its first play where that can be foreseen, so that a
// voice starts at once while a stream (sound_stream.h) decodes the rest ahead of the mixer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sound/sound_data.h"

namespace reel {

class OpusSound {
  public:
    // A quarter of a second: more than an audio buffer and the first decoding job take.
    static constexpr size_t kHeadFrames = kMixRate / 4;

    // `bytes` as checkOpus passed them, with what it found.
    OpusSound(std::shared_ptr<const std::string> bytes, const OpusCheck& check);

    int channels() const { return m_channels; }
    // The length the check found; what a stream decodes may end a packet short of it.
    size_t frames() const { return m_frames; }
    std::string_view bytes() const { return *m_bytes; }

    // Decodes the head unless that is done already. Any thread, any number of times.
    void decodeHead();
    // The head as decoded so far: empty until decodeHead() has finished; never changes after.
    std::span<const int16_t> head() const;
    // Whether the head is decoded and holds the whole sound (nothing is left to stream).
    bool headIsWhole() const { return m_ready.load(std::memory_order_acquire) && m_whole; }

  private:
    std::shared_ptr<const std::string> m_bytes;
    int m_channels;
    size_t m_frames;
    std::once_flag m_decoding;
    std::vector<int16_t> m_head;
    bool m_whole = false;
    std::atomic<bool> m_ready{false};  // published after m_head and m_whole
};

using OpusSoundPtr = std::shared_ptr<OpusSound>;

}  // namespace reel
