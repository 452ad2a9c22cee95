#pragma once

// The part of a playing Opus sound past its head, decoded ahead of the mixer into a window of
// its own. One producer fills it (a decoding job, one at a time, or the mix itself where it
// decodes on demand) and one consumer reads it (the mix); they hand frames over through two
// counters, without a lock, so the mix never waits on a decoder.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/sound/opus_sound.h"

namespace reel {

class OpusReader;

class SoundStream {
  public:
    // One second: a decoding job that runs late by most of that still keeps a voice sounding.
    static constexpr size_t kWindowFrames = kMixRate;

    // Streams `sound` from frame `startFrame` on (what the voice plays from its head before).
    SoundStream(OpusSoundPtr sound, size_t startFrame);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int channels() const { return m_channels; }
    size_t startFrame() const { return m_start; }

    // Producer. Decodes until `ahead` frames wait past what the consumer took, the window is
    // full or the sound has ended.
    void fill(size_t ahead = kWindowFrames);
    // Whether a fill would find room for a good part of the window (and the sound goes on).
    bool wantsFill() const;
    // Scheduling of decoding jobs: claim() is true for one caller until release().
    bool claim() { return !m_claimed.exchange(true, std::memory_order_acq_rel); }
    void release() { m_claimed.store(false, std::memory_order_release); }

    // Consumer. The frames decoded from sound frame `position` (at or past startFrame(), and
    // not past what was consumed) on that lie in one piece, at most `frames` of them.
    std::span<const int16_t> readable(size_t position, size_t frames) const;
    // Everything before `position` is played: the window may take it again.
    void consumed(size_t position);
    // Whether the sound ends at `position`: the producer found its end there.
    bool endsAt(size_t position) const;

  private:
    OpusSoundPtr m_sound;
    int m_channels;
    size_t m_start;
    std::vector<int16_t> m_window;         // kWindowFrames frames, a ring
    std::unique_ptr<OpusReader> m_reader;  // the producer's alone
    bool m_skipped = false;                // the producer's: read past the head
    std::atomic<size_t> m_written{0};      // frames since startFrame, stored by the producer
    std::atomic<size_t> m_read{0};         // frames since startFrame, stored by the consumer
    std::atomic<bool> m_ended{false};      // m_written is final
    std::atomic<bool> m_claimed{false};
};

using SoundStreamPtr = std::shared_ptr<SoundStream>;

}  // namespace reel
