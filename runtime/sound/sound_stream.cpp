/*
 * Decodes an Opus sound ahead of playback into a ring one second long, shared by one producer
 * calling fill() and one consumer calling readable() and then consumed(). m_written and m_read
 * count frames since m_start: their difference is what waits to be played, and their remainder by
 * kWindowFrames is the place in the ring. The release store of each counter hands its frames to
 * the other side, and m_ended makes m_written final.
 */
#include "runtime/sound/sound_stream.h"

#include <algorithm>

#include "runtime/sound/opus_reader.h"

namespace reel {

SoundStream::SoundStream(OpusSoundPtr sound, size_t startFrame)
    : m_sound(std::move(sound)),
      m_channels(m_sound->channels()),
      m_start(startFrame),
      m_window(kWindowFrames * static_cast<size_t>(m_channels)) {}

// Defined here because the header only forward-declares OpusReader, and unique_ptr needs the
// complete type to delete it.
SoundStream::~SoundStream() = default;

void SoundStream::fill(size_t ahead) {
    if (m_ended.load(std::memory_order_relaxed)) {
        return;
    }
    const auto channels = static_cast<size_t>(m_channels);
    auto finish = [this] { m_ended.store(true, std::memory_order_release); };
    try {
        if (!m_reader) {
            m_reader = std::make_unique<OpusReader>(m_sound->bytes());
        }
        // The decoder's state carries from frame to frame, so the head is decoded again (into
        // the window, which nothing reads yet) rather than sought past.
        while (!m_skipped) {
            const size_t left = m_start - m_reader->framesRead();
            if (left == 0) {
                m_skipped = true;
                break;
            }
            if (m_reader->read(m_window.data(), std::min(left, kWindowFrames)) <= 0) {
                return finish();
            }
        }
        size_t written = m_written.load(std::memory_order_relaxed);
        for (;;) {
            const size_t waiting = written - m_read.load(std::memory_order_acquire);
            if (waiting >= std::min(ahead, kWindowFrames)) {
                return;
            }
            // With 50000 written and 10000 read, 40000 wait: at is 2000 and room 8000, so one read
            // neither runs past the ring's end nor overwrites waiting frames.
            const size_t at = written % kWindowFrames;
            const size_t room = std::min(kWindowFrames - waiting, kWindowFrames - at);
            const long read = m_reader->read(m_window.data() + at * channels, room);
            if (read <= 0) {
                return finish();
            }
            written += static_cast<size_t>(read);
            m_written.store(written, std::memory_order_release);
        }
    } catch (const std::bad_alloc&) {
        finish();  // the voice ends where its decoded frames do
    }
}

bool SoundStream::wantsFill() const {
    if (m_ended.load(std::memory_order_acquire)) {
        return false;
    }
    const size_t waiting =
        m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
    return waiting <= kWindowFrames / 2;
}

std::span<const int16_t> SoundStream::readable(size_t position, size_t frames) const {
    if (position < m_start) {
        return {};
    }
    const size_t from = position - m_start;
    const size_t written = m_written.load(std::memory_order_acquire);
    if (from >= written) {
        return {};
    }
    const size_t at = from % kWindowFrames;
    // For 2000 frames from 47000 on with 60000 written, the ring's end leaves 1000; the rest takes
    // a second call from 48000.
    const size_t count = std::min({frames, written - from, kWindowFrames - at});
    const auto channels = static_cast<size_t>(m_channels);
    return {m_window.data() + at * channels, count * channels};
}

void SoundStream::consumed(size_t position) {
    if (position > m_start) {
        m_read.store(position - m_start, std::memory_order_release);
    }
}

bool SoundStream::endsAt(size_t position) const {
    // m_ended is read first: once it is seen true, the m_written read after it is the final count.
    return m_ended.load(std::memory_order_acquire) &&
           position >= m_start + m_written.load(std::memory_order_acquire);
}

}  // namespace reel
