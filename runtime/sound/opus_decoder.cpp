#include <opus/opusfile.h>

#include <cstdio>
#include <memory>

#include "runtime/sound/sound_data.h"

namespace reel {

namespace {

struct OpusFileCloser {
    void operator()(OggOpusFile* file) const { op_free(file); }
};
using OpusFilePtr = std::unique_ptr<OggOpusFile, OpusFileCloser>;

// 120 ms of stereo, the longest an Opus packet can hold.
constexpr int kReadBufferValues = 5760 * 2;
// A damaged stream may report a hole per page; more than this many is not worth playing.
constexpr int kMaxHoles = 64;

DecodeResult failure(std::string error) {
    return {nullptr, std::move(error)};
}

std::string openError(int code) {
    switch (code) {
        case OP_ENOTFORMAT:
            return "not an Opus stream";
        case OP_EVERSION:
            return "unsupported Opus version";
        case OP_EIMPL:
            return "unsupported Opus channel layout";
        case OP_EBADHEADER:
            return "damaged Opus header";
        case OP_EBADLINK:
        case OP_EBADTIMESTAMP:  // what a file cut short before its first complete audio page gives
            return "damaged Opus stream";
        case OP_EFAULT:
            return "out of memory decoding Opus";
        default:
            return "unreadable Opus stream";
    }
}

std::string tooLong(size_t maxFrames) {
    char text[64];
    std::snprintf(text, sizeof text, "sound longer than %g s",
                  static_cast<double>(maxFrames) / kMixRate);
    return text;
}

}  // namespace

DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames) {
    if (bytes.empty()) {
        return failure("empty sound file");
    }
    int error = 0;
    OpusFilePtr file(
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error));
    if (!file) {
        return failure(openError(error));
    }

    // Mono stays mono; anything else is read as stereo (libopusfile downmixes wider layouts).
    // A chained file is mono only if every link is.
    int channels = 1;
    const int links = op_link_count(file.get());
    for (int link = 0; link < links; ++link) {
        if (op_channel_count(file.get(), link) != 1) {
            channels = 2;
        }
    }

    // The length from the last page's timestamp; the decode below is bounded regardless, since
    // a damaged file can claim any length.
    const ogg_int64_t total = op_pcm_total(file.get(), -1);
    if (total > 0 && static_cast<unsigned long long>(total) > maxFrames) {
        return failure(tooLong(maxFrames));
    }

    auto sound = std::make_shared<SoundData>();
    sound->channels = channels;
    if (total > 0) {
        sound->samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    }
    std::vector<opus_int16> buffer(kReadBufferValues);
    int holes = 0;
    for (;;) {
        const int read = channels == 1
                             ? op_read(file.get(), buffer.data(), kReadBufferValues, nullptr)
                             : op_read_stereo(file.get(), buffer.data(), kReadBufferValues);
        if (read == 0) {
            break;
        }
        if (read == OP_HOLE) {
            if (++holes > kMaxHoles) {
                return failure("damaged Opus data");
            }
            continue;
        }
        if (read < 0) {
            return failure("damaged Opus data");
        }
        if (sound->frames() + static_cast<size_t>(read) > maxFrames) {
            return failure(tooLong(maxFrames));
        }
        sound->samples.insert(sound->samples.end(), buffer.begin(),
                              buffer.begin() + read * channels);
    }
    if (sound->samples.empty()) {
        return failure("Opus stream holds no audio");
    }
    if (sound->samples.capacity() > sound->samples.size()) {
        sound->samples.shrink_to_fit();
    }
    return {std::move(sound), {}};
}

}  // namespace reel
