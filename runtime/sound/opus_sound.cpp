/*
 * Decodes the opening frames of an Opus sound once and publishes them through an atomic flag, so
 * that readers get either nothing or the finished head, without a lock.
 */
#include "runtime/sound/opus_sound.h"

#include "runtime/sound/opus_reader.h"

namespace reel {

// `check` must describe these same bytes: its channel count sizes the buffer that the reader
// fills.
OpusSound::OpusSound(std::shared_ptr<const std::string> bytes, const OpusCheck& check)
    : m_bytes(std::move(bytes)), m_channels(check.channels), m_frames(check.frames) {}

void OpusSound::decodeHead() {
    std::call_once(m_decoding, [this] {
        std::vector<int16_t> head;
        bool whole = true;
        try {
            OpusReader reader(*m_bytes);
            head.resize(kHeadFrames * static_cast<size_t>(m_channels));
            size_t frames = 0;
            long read = 0;
            // A read may give fewer frames than asked. A sound of exactly kHeadFrames stops here
            // before its end is seen, so it counts as not whole.
            while (frames < kHeadFrames &&
                   (read = reader.read(head.data() + frames * static_cast<size_t>(m_channels),
                                       kHeadFrames - frames)) > 0) {
                frames += static_cast<size_t>(read);
            }
            // A sound that ended (or failed) within the head has nothing more to stream.
            whole = frames < kHeadFrames;
            head.resize(frames * static_cast<size_t>(m_channels));
            head.shrink_to_fit();
        } catch (const std::bad_alloc&) {
            head.clear();  // nothing decoded ahead: the stream decodes from the start
            whole = false;
        }
        m_head = std::move(head);
        m_whole = whole;
        // Set last: the release pairs with the acquire in head(), making m_head and m_whole
        // visible first.
        m_ready.store(true, std::memory_order_release);
    });
}

std::span<const int16_t> OpusSound::head() const {
    if (!m_ready.load(std::memory_order_acquire)) {
        return {};
    }
    return m_head;
}

}  // namespace reel
