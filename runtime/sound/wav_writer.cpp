/*
 * Collects mixed stereo floats as 16-bit samples and writes them out as a WAV file with a 44-byte
 * header. append() converts into one-second blocks up to the frame limit set at construction and
 * counts what it drops; writeWav() derives both size fields from m_frames, then writes the blocks
 * in order. Writing changes nothing in the recorder, so a recording can be written again or
 * continued.
 */
#include "runtime/sound/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace reel {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr size_t kHeaderBytes = 44;
// The RIFF size fields are 32 bits.
constexpr size_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

// The inverse of the mixer's scaling, so a voice mixed at gain 1 is written bit-exact.
int16_t toPcm(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Full scale is not symmetric: 1.0 scales to 32768 and is held to 32767, while -1.0 gives
    // exactly -32768.
    const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lround(scaled));
}

// WAV stores numbers low byte first; shifting the bytes out does so whatever the machine's own
// order.
void putU16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void putU32(std::string& out, uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

}  // namespace

// At four bytes a frame, at most 1073741812 frames fit the 32-bit size fields, so the sums in
// writeWav() cannot wrap.
WavRecorder::WavRecorder(size_t maxFrames)
    : m_maxFrames(std::min(maxFrames, kMaxDataBytes / (kChannels * kBytesPerSample))) {}

void WavRecorder::append(const float* frames, size_t count) {
    const size_t room = m_maxFrames - m_frames;
    if (count > room) {
        m_dropped += count - room;
        count = room;
    }
    while (count > 0) {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockFrames * kChannels) {
            m_blocks.emplace_back().reserve(kBlockFrames * kChannels);
        }
        std::vector<int16_t>& block = m_blocks.back();
        // With 47000 frames in the last block and 3000 to add, this pass takes 1000 and the next
        // opens a new block for 2000.
        const size_t take = std::min(count, kBlockFrames - block.size() / kChannels);
        for (size_t i = 0; i < take * kChannels; ++i) {
            block.push_back(toPcm(frames[i]));
        }
        frames += take * kChannels;
        count -= take;
        m_frames += take;
    }
}

void WavRecorder::clear() {
    m_blocks.clear();
    m_frames = 0;
    m_dropped = 0;
}

std::string WavRecorder::writeWav(const std::filesystem::path& path) const {
    const auto dataBytes = static_cast<uint32_t>(m_frames * kChannels * kBytesPerSample);
    std::string header;
    header.reserve(kHeaderBytes);
    header += "RIFF";
    // The RIFF size leaves out its own tag and size field, hence 36 plus the data.
    putU32(header, static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes);
    header += "WAVEfmt ";
    putU32(header, 16);  // format chunk size
    putU16(header, 1);   // integer PCM
    putU16(header, kChannels);
    putU32(header, kMixRate);
    putU32(header, kMixRate * kChannels * kBytesPerSample);
    putU16(header, kChannels * kBytesPerSample);
    putU16(header, kBytesPerSample * 8);
    header += "data";
    putU32(header, dataBytes);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return "cannot create " + path.string() + ": " + std::strerror(errno);
    }
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::string bytes;
    for (const std::vector<int16_t>& block : m_blocks) {
        bytes.clear();
        bytes.reserve(block.size() * kBytesPerSample);
        for (const int16_t sample : block) {
            putU16(bytes, static_cast<uint16_t>(sample));
        }
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes what is still buffered, so a write that fails only then also shows in the
    // test below.
    file.close();
    if (!file) {
        return "cannot write " + path.string();
    }
    return {};
}

}  // namespace reel
