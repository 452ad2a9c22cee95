#include <ogg/ogg.h>
#include <opus/opus.h>
#include <opus/opusfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/sound/opus_reader.h"
#include "runtime/sound/sound_data.h"

namespace reel {

namespace {

// 120 ms of stereo, the longest an Opus packet can hold.
constexpr int kReadBufferValues = 5760 * 2;
constexpr int kMaxPacketFrames = 5760;
// A damaged stream may report a hole per page; more than this many is not worth playing.
constexpr int kMaxHoles = 64;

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

const char* const kDamagedData = "damaged Opus data";

}  // namespace

void OpusReader::Closer::operator()(OggOpusFile* file) const {
    op_free(file);
}

OpusReader::OpusReader(std::string_view bytes, size_t maxFrames) : m_maxFrames(maxFrames) {
    if (bytes.empty()) {
        m_error = "empty sound file";
        return;
    }
    int error = 0;
    m_file.reset(
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error));
    if (!m_file) {
        m_error = openError(error);
        return;
    }
    OggOpusFile* file = m_file.get();
    // Mono stays mono; anything else is read as stereo (libopusfile downmixes wider layouts).
    // A chained file is mono only if every link is.
    const int links = op_link_count(file);
    for (int link = 0; link < links; ++link) {
        if (op_channel_count(file, link) != 1) {
            m_channels = 2;
        }
    }
    if (std::string fault = gainFault(file, links); !fault.empty()) {
        m_error = std::move(fault);
        return;
    }
    // The length from the last page's timestamp; reading is bounded regardless, since a
    // damaged file can claim any length.
    m_claimed = op_pcm_total(file, -1);
    if (m_claimed > 0 && static_cast<unsigned long long>(m_claimed) > maxFrames) {
        m_error = tooLong(maxFrames);
    }
}

OpusReader::~OpusReader() = default;

long OpusReader::fail(std::string error) {
    m_error = std::move(error);
    m_file.reset();
    return -1;
}

long OpusReader::read(int16_t* out, size_t maxFrames) {
    if (!ok() || !m_file) {
        return -1;
    }
    const int frames = static_cast<int>(std::min<size_t>(maxFrames, INT_MAX / 2));
    if (frames == 0) {
        return 0;
    }
    for (;;) {
        const int read = m_channels == 1 ? op_read(m_file.get(), out, frames, nullptr)
                                         : op_read_stereo(m_file.get(), out, frames * 2);
        if (read == 0) {
            return 0;
        }
        if (read == OP_HOLE) {
            if (++m_holes > kMaxHoles) {
                return fail(kDamagedData);
            }
            continue;
        }
        if (read < 0) {
            return fail(kDamagedData);
        }
        if (m_framesRead + static_cast<size_t>(read) > m_maxFrames) {
            return fail(tooLong(m_maxFrames));
        }
        m_framesRead += static_cast<size_t>(read);
        return read;
    }
}

DecodeResult decodeOpus(std::string_view bytes, size_t maxFrames) {
    OpusReader reader(bytes, maxFrames);
    if (!reader.ok()) {
        return {nullptr, reader.error()};
    }
    const int channels = reader.channels();
    auto sound = std::make_shared<SoundData>();
    sound->channels = channels;
    if (reader.claimedFrames() > 0) {
        sound->samples.reserve(static_cast<size_t>(reader.claimedFrames()) *
                               static_cast<size_t>(channels));
    }
    std::vector<int16_t> buffer(kReadBufferValues);
    for (;;) {
        const long read = reader.read(buffer.data(), kReadBufferValues / channels);
        if (read == 0) {
            break;
        }
        if (read < 0) {
            return {nullptr, reader.error()};
        }
        sound->samples.insert(sound->samples.end(), buffer.begin(),
                              buffer.begin() + read * channels);
    }
    if (sound->samples.empty()) {
        return {nullptr, "Opus stream holds no audio"};
    }
    if (sound->samples.capacity() > sound->samples.size()) {
        sound->samples.shrink_to_fit();
    }
    return {std::move(sound), {}};
}

namespace {

struct OggSync {
    ogg_sync_state state;
    OggSync() { ogg_sync_init(&state); }
    ~OggSync() { ogg_sync_clear(&state); }
};

struct OggStream {
    ogg_stream_state state;
    bool open = false;
    ~OggStream() { close(); }
    void close() {
        if (open) {
            ogg_stream_clear(&state);
            open = false;
        }
    }
};

bool startsWith(const ogg_page& page, std::string_view magic) {
    return static_cast<size_t>(page.body_len) >= magic.size() &&
           std::memcmp(page.body, magic.data(), magic.size()) == 0;
}

// The audio packets of the stream, counted as the decoder will meet them.
struct PacketCount {
    int headerPackets = 0;  // still to pass over at the stream's start: its head and tags
    int holes = 0;
    int64_t samples = 0;

    // Counts every packet `stream` has ready; false when the stream is too damaged to play.
    bool take(ogg_stream_state& stream) {
        ogg_packet packet;
        for (int out; (out = ogg_stream_packetout(&stream, &packet)) != 0;) {
            if (out < 0) {
                if (++holes > kMaxHoles) {
                    return false;
                }
                continue;
            }
            if (headerPackets > 0) {
                --headerPackets;
                continue;
            }
            const auto length = static_cast<opus_int32>(packet.bytes);
            const int duration = opus_packet_get_nb_samples(packet.packet, length, kMixRate);
            if (duration <= 0 || duration > kMaxPacketFrames) {
                continue;
            }
            unsigned char toc = 0;
            const unsigned char* frames[48];
            opus_int16 sizes[48];
            int payload = 0;
            if (opus_packet_parse(packet.packet, length, &toc, frames, sizes, &payload) < 0) {
                return false;
            }
            samples += duration;
        }
        return true;
    }
};

// The stream's length into `check`, or its fault. The last page trims the last packet to the
// stream's true end; a `claimed` length further off than a packet is not believed.
void judgeLength(int64_t frames, int64_t claimed, size_t maxFrames, OpusCheck& check) {
    if (claimed > 0 && claimed < frames && frames - claimed <= kMaxPacketFrames) {
        frames = claimed;
    }
    if (frames <= 0) {
        check.error = "Opus stream holds no audio";
    } else if (static_cast<uint64_t>(frames) > maxFrames) {
        check.error = tooLong(maxFrames);
    } else {
        check.frames = static_cast<size_t>(frames);
    }
}

}  // namespace

// Every page's checksum and sequence, every audio packet's framing, as the decoder will meet
// them; the length from the packets' own durations. Packets whose first byte is no valid Opus
// packet start are dropped by the decoder as well, so they are not counted.
OpusCheck checkOpus(std::string_view bytes, size_t maxFrames) {
    OpusCheck check;
    int64_t claimed = 0;
    {
        OpusReader reader(bytes, maxFrames);
        if (!reader.ok()) {
            check.error = reader.error();
            return check;
        }
        check.channels = reader.channels();
        claimed = reader.claimedFrames();
    }
    OggSync sync;
    char* buffer = ogg_sync_buffer(&sync.state, static_cast<long>(bytes.size()));
    if (buffer == nullptr) {
        check.error = "out of memory checking the sound";
        return check;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync.state, static_cast<long>(bytes.size()));

    OggStream stream;
    PacketCount packets;
    int64_t preSkip = 0;
    ogg_page page;
    for (;;) {
        const int got = ogg_sync_pageout(&sync.state, &page);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            continue;  // bytes skipped to the next page; a page lost shows as a hole below
        }
        if (ogg_page_bos(&page)) {
            if (!startsWith(page, "OpusHead")) {
                continue;  // another codec's stream beside ours
            }
            stream.close();
            ogg_stream_init(&stream.state, ogg_page_serialno(&page));
            stream.open = true;
            packets.headerPackets = 2;
            if (page.body_len >= 12) {
                preSkip += page.body[10] | (page.body[11] << 8);
            }
        } else if (!stream.open || ogg_page_serialno(&page) != stream.state.serialno) {
            continue;
        }
        if (ogg_stream_pagein(&stream.state, &page) != 0) {
            continue;
        }
        if (!packets.take(stream.state)) {
            check.error = kDamagedData;
            return check;
        }
    }
    judgeLength(packets.samples - preSkip, claimed, maxFrames, check);
    return check;
}

}  // namespace reel
