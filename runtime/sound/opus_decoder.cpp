#include <opus/opusfile.h>

#include <cstdio>
#include <cstdlib>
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

// An output gain past this many dB either way is a damaged or hostile header, not a mix
// decision: +128 dB turns quiet narration into full-scale distortion.
constexpr int kMaxOutputGainDb = 24;

// The header's output gain of every link, in Q7.8 dB, within the bound; else the fault.
std::string gainFault(const OggOpusFile* file, int links) {
    for (int link = 0; link < links; ++link) {
        const OpusHead* head = op_head(file, link);
        if (head && std::abs(head->output_gain) > kMaxOutputGainDb * 256) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "the Opus header asks for an output gain of %+.1f dB; at most +/-%d dB "
                          "is allowed",
                          head->output_gain / 256.0, kMaxOutputGainDb);
            return text;
        }
    }
    return {};
}

std::string tooLong(size_t maxFrames) {
    char text[64];
    std::snprintf(text, sizeof text, "sound longer than %g s",
                  static_cast<double>(maxFrames) / kMixRate);
    return text;
}

struct OpenedOpus {
    OpusFilePtr file;
    int channels = 1;
    ogg_int64_t total = 0;  // frames the last page's timestamp claims; not trusted
    std::string error;
};

// Opens the stream and reads its headers, without decoding any audio.
OpenedOpus openOpus(std::string_view bytes, size_t maxFrames) {
    OpenedOpus opened;
    if (bytes.empty()) {
        opened.error = "empty sound file";
        return opened;
    }
    int error = 0;
    opened.file.reset(
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error));
    if (!opened.file) {
        opened.error = openError(error);
        return opened;
    }
    OggOpusFile* file = opened.file.get();
    // Mono stays mono; anything else is read as stereo (libopusfile downmixes wider layouts).
    // A chained file is mono only if every link is.
    const int links = op_link_count(file);
    for (int link = 0; link < links; ++link) {
        if (op_channel_count(file, link) != 1) {
            opened.channels = 2;
        }
    }
    if (std::string fault = gainFault(file, links); !fault.empty()) {
        opened.error = std::move(fault);
        return opened;
    }
    // The length from the last page's timestamp; the decode is bounded regardless, since a
    // damaged file can claim any length.
    opened.total = op_pcm_total(file, -1);
    if (opened.total > 0 && static_cast<unsigned long long>(opened.total) > maxFrames) {
        opened.error = tooLong(maxFrames);
    }
    return opened;
}

}  // namespace

SoundProbe probeOpus(std::string_view bytes, size_t maxFrames) {
    OpenedOpus opened = openOpus(bytes, maxFrames);
    SoundProbe probe;
    probe.error = std::move(opened.error);
    probe.channels = opened.channels;
    probe.frames = opened.total > 0 ? static_cast<size_t>(opened.total) : 0;
    return probe;
}

DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames) {
    OpenedOpus opened = openOpus(bytes, maxFrames);
    if (!opened.error.empty()) {
        return failure(std::move(opened.error));
    }
    OpusFilePtr file = std::move(opened.file);
    const int channels = opened.channels;
    const ogg_int64_t total = opened.total;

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
