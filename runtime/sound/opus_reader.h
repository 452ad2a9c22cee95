#pragma once

// Reads an Ogg Opus file held in memory as 16-bit PCM at 48 kHz, in order, a piece at a time:
// what decoding a whole sound, decoding its head and a playing stream each do. However the
// pieces are cut, the frames read are the same.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/sound/sound_data.h"

struct OggOpusFile;

namespace reel {

class OpusReader {
  public:
    // Opens the stream and reads its headers (no audio is decoded); error() says why not.
    explicit OpusReader(std::string_view bytes, size_t maxFrames = kMaxSoundFrames);
    ~OpusReader();
    OpusReader(const OpusReader&) = delete;
    OpusReader& operator=(const OpusReader&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // 1 or 2: mono stays mono, anything wider is read as stereo.
    int channels() const { return m_channels; }
    // What the last page's timestamp claims; not to be trusted.
    int64_t claimedFrames() const { return m_claimed; }

    // Reads up to `maxFrames` frames into `out` (channels() values a frame): the frames read, 0
    // at the end of the stream, -1 on a fault (error() says which; nothing more is read).
    long read(int16_t* out, size_t maxFrames);
    size_t framesRead() const { return m_framesRead; }

  private:
    struct Closer {
        void operator()(OggOpusFile* file) const;
    };
    long fail(std::string error);

    std::unique_ptr<OggOpusFile, Closer> m_file;
    std::string m_error;
    int m_channels = 1;
    int64_t m_claimed = 0;
    size_t m_maxFrames;
    size_t m_framesRead = 0;
    int m_holes = 0;
};

}  // namespace reel
