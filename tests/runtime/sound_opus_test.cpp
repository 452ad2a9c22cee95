#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "runtime/sound/sound_data.h"
#include "sound_test_files.h"

namespace reel {
namespace {

using test::haveTool;
using test::oggCrc;
using test::oggPage;
using test::readFile;
using test::ScratchDir;

// Narration as the content build makes it: espeak-ng (22,050 Hz mono) encoded by opusenc.
class OpusDecodeTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("espeak-ng") || !haveTool("opusenc")) {
            GTEST_SKIP() << "needs espeak-ng and opusenc";
        }
        const std::string wav = (m_dir.path() / "speech.wav").string();
        ASSERT_EQ(std::system(("espeak-ng -v da -w '" + wav + "' 'Hej igen'").c_str()), 0);
        m_speechWav = readFile(wav);
        ASSERT_GT(m_speechWav.size(), 44u);
    }

    // Encodes the speech with `channels` channels (sox makes the wider ones).
    std::string encode(int channels, const std::string& options = "") {
        std::string wav = (m_dir.path() / "speech.wav").string();
        if (channels != 1) {
            const std::string wide = (m_dir.path() / "wide.wav").string();
            const std::string command =
                "sox '" + wav + "' -c " + std::to_string(channels) + " '" + wide + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
            wav = wide;
        }
        const std::string opus = (m_dir.path() / "speech.opus").string();
        EXPECT_EQ(
            std::system(("opusenc --quiet " + options + " '" + wav + "' '" + opus + "'").c_str()),
            0);
        return readFile(opus);
    }

    // The length espeak-ng wrote, from its WAV's data chunk (16-bit mono at 22,050 Hz).
    size_t speechFramesAt48k() const {
        const size_t at = m_speechWav.find("data");
        EXPECT_NE(at, std::string::npos);
        const size_t bytes = m_speechWav.size() - (at + 8);
        return bytes / 2 * 48000 / 22050;
    }

    ScratchDir m_dir;
    std::string m_speechWav;
};

int peak(const SoundData& sound) {
    int result = 0;
    for (const int16_t sample : sound.samples) {
        result = std::max(result, std::abs(static_cast<int>(sample)));
    }
    return result;
}

TEST_F(OpusDecodeTest, DecodesSpeechAt48kHz) {
    const DecodeResult result = decodeOpus(encode(1));
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.sound->channels, 1);
    const double expected = static_cast<double>(speechFramesAt48k());
    EXPECT_NEAR(static_cast<double>(result.sound->frames()), expected, 48000 * 0.005);
    EXPECT_GT(peak(*result.sound), 1000) << "decoded speech is silent";
}

TEST_F(OpusDecodeTest, KeepsMonoAndStereoAndDownmixesWiderLayouts) {
    if (!haveTool("sox")) {
        GTEST_SKIP() << "needs sox";
    }
    const struct {
        int encoded;
        int decoded;
    } cases[] = {{1, 1}, {2, 2}, {6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        const DecodeResult result = decodeOpus(encode(c.encoded));
        ASSERT_TRUE(result.sound) << result.error;
        EXPECT_EQ(result.sound->channels, c.decoded);
        EXPECT_NEAR(static_cast<double>(result.sound->frames()),
                    static_cast<double>(speechFramesAt48k()), 48000 * 0.005);
        EXPECT_GT(peak(*result.sound), 1000);
    }
}

TEST_F(OpusDecodeTest, RefusesSoundsLongerThanTheBound) {
    const std::string bytes = encode(1);
    const DecodeResult full = decodeOpus(bytes);
    ASSERT_TRUE(full.sound) << full.error;
    const size_t frames = full.sound->frames();
    EXPECT_TRUE(decodeOpus(bytes, frames).sound);

    const DecodeResult refused = decodeOpus(bytes, frames - 1);
    EXPECT_FALSE(refused.sound);
    EXPECT_EQ(refused.error.rfind("sound longer than ", 0), 0u) << refused.error;
    EXPECT_EQ(decodeOpus(bytes, 24000).error, "sound longer than 0.5 s");
}

// The file with the output gain of its OpusHead (the first page, which holds nothing else) set
// to `gainQ8` (dB in 1/256 steps), and the page's checksum mended.
std::string withOutputGain(std::string bytes, int gainQ8);

// A header gain up to 24 dB either way is applied as the stream asks; past that the header is
// damaged or hostile and the sound is refused, as the check at load refuses it too.
TEST_F(OpusDecodeTest, RefusesHeaderGainsPastTwentyFourDecibels) {
    const std::string plain = encode(1);
    const DecodeResult reference = decodeOpus(plain);
    ASSERT_TRUE(reference.sound) << reference.error;
    const struct {
        int gainQ8;
        const char* error;  // empty: decodes
    } cases[] = {
        {-6 * 256, ""},
        {24 * 256, ""},
        {24 * 256 + 1,
         "the Opus header asks for an output gain of +24.0 dB; at most +/-24 dB is allowed"},
        {-25 * 256,
         "the Opus header asks for an output gain of -25.0 dB; at most +/-24 dB is allowed"},
        {128 * 256 - 1,
         "the Opus header asks for an output gain of +128.0 dB; at most +/-24 dB is allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gainQ8);
        const std::string bytes = withOutputGain(plain, c.gainQ8);
        const DecodeResult result = decodeOpus(bytes);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(checkOpus(bytes).error, c.error);
        if (*c.error == '\0') {
            ASSERT_TRUE(result.sound);
            EXPECT_EQ(peak(*result.sound) > peak(*reference.sound), c.gainQ8 > 0);
        }
    }
}

// Every prefix of a real file, and the file with bytes overwritten: a sound or a one-line
// error, never a crash (run under the sanitizers).
TEST_F(OpusDecodeTest, DamagedFilesDecodeOrFailCleanly) {
    const std::string bytes = encode(1, "--max-delay 60");  // many short pages
    const DecodeResult full = decodeOpus(bytes);
    ASSERT_TRUE(full.sound) << full.error;
    const size_t fullFrames = full.sound->frames();
    EXPECT_NEAR(static_cast<double>(checkOpus(bytes).frames), static_cast<double>(fullFrames),
                5760);
    // What decoding refuses, the check at load (which decodes nothing) refuses already.
    const auto expectClean = [&](const std::string& damaged) {
        DecodeResult result = decodeOpus(damaged);
        const OpusCheck check = checkOpus(damaged);
        if (result.sound) {
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(result.sound->channels, 1);
            EXPECT_LE(result.sound->frames(), fullFrames);
        } else {
            EXPECT_NE(result.error, "");
            EXPECT_EQ(result.error.find('\n'), std::string::npos);
            EXPECT_NE(check.error, "") << "decoding refuses: " << result.error;
        }
        EXPECT_EQ(check.error.find('\n'), std::string::npos);
        return result;
    };
    size_t partial = 0;
    for (size_t length = 0; length < bytes.size(); length += length < 400 ? 1 : 11) {
        SCOPED_TRACE(length);
        const DecodeResult result = expectClean(bytes.substr(0, length));
        partial += result.sound && result.sound->frames() < fullFrames ? 1 : 0;
    }
    EXPECT_GT(partial, 0u) << "a file cut short plays what it holds";
    std::mt19937 random(7);
    for (size_t at = 0; at + 16 < bytes.size(); at += 101) {
        SCOPED_TRACE(at);
        std::string damaged = bytes;
        for (size_t i = at; i < at + 16; ++i) {
            damaged[i] = static_cast<char>(random());
        }
        expectClean(damaged);
    }
}

std::string withOutputGain(std::string bytes, int gainQ8) {
    const size_t head = bytes.find("OpusHead");
    EXPECT_NE(head, std::string::npos);
    const auto gain = static_cast<uint16_t>(static_cast<int16_t>(gainQ8));
    bytes[head + 16] = static_cast<char>(gain & 0xFF);
    bytes[head + 17] = static_cast<char>(gain >> 8);
    const size_t segments = static_cast<unsigned char>(bytes[26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) {
        length += static_cast<unsigned char>(bytes[27 + i]);
    }
    std::string page = bytes.substr(0, length);
    page.replace(22, 4, 4, '\0');
    const uint32_t crc = oggCrc(page);
    for (int i = 0; i < 4; ++i) {
        bytes[22 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// The first audio packet (on the third page) with its framing broken: its TOC byte asks for
// equal frames that its length cannot hold. The page's checksum is mended, so the container is
// sound and only the packet is damaged.
std::string withBrokenPacket(std::string bytes) {
    size_t page = 0;
    for (int i = 0; i < 2; ++i) {
        page = bytes.find("OggS", page + 1);
    }
    EXPECT_NE(page, std::string::npos);
    const size_t segments = static_cast<unsigned char>(bytes[page + 26]);
    size_t length = 0, bodyLength = 0, i = 0;
    for (; i < segments && static_cast<unsigned char>(bytes[page + 27 + i]) == 255; ++i) {
        length += 255;
    }
    length += static_cast<unsigned char>(bytes[page + 27 + i]);
    for (size_t j = 0; j < segments; ++j) {
        bodyLength += static_cast<unsigned char>(bytes[page + 27 + j]);
    }
    const size_t packet = page + 27 + segments;
    char& toc = bytes[packet];
    if ((length - 1) % 2 == 1) {
        toc = static_cast<char>((toc & ~3) | 1);  // two frames of equal size
    } else {
        toc = static_cast<char>((toc & ~3) | 3);  // M frames of equal size, no padding
        size_t frames = 2;
        while ((length - 2) % frames == 0) {
            ++frames;
        }
        bytes[packet + 1] = static_cast<char>(frames);
    }
    std::string whole = bytes.substr(page, 27 + segments + bodyLength);
    whole.replace(22, 4, 4, '\0');
    const uint32_t crc = oggCrc(whole);
    for (int k = 0; k < 4; ++k) {
        bytes[page + 22 + static_cast<size_t>(k)] = static_cast<char>((crc >> (8 * k)) & 0xFF);
    }
    return bytes;
}

// A packet whose framing is broken makes the decoder fail: the check at load finds it without
// decoding.
TEST_F(OpusDecodeTest, CheckFindsAPacketTheDecoderRefuses) {
    const std::string bytes = withBrokenPacket(encode(1));
    EXPECT_EQ(decodeOpus(bytes).error, "damaged Opus data");
    EXPECT_EQ(checkOpus(bytes).error, "damaged Opus data");
}

std::string opusHead(uint8_t version, uint8_t channels) {
    std::string head = "OpusHead";
    head += static_cast<char>(version);
    head += static_cast<char>(channels);
    head += std::string("\x38\x01", 2);          // pre-skip 312
    head += std::string("\x22\x56\x00\x00", 4);  // input rate 22,050
    head += std::string(3, '\0');                // output gain 0, mapping family 0
    return head;
}

std::string opusTags() {
    return std::string("OpusTags\x04\0\0\0reel\0\0\0\0", 20);
}

TEST(OpusDecode, RejectsWhatIsNotPlayableOpus) {
    std::mt19937 random(1);
    std::string noise(4096, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"nothing", "", "empty sound file"},
        {"random bytes", noise, "not an Opus stream"},
        {"a bare page magic", "OggS", "not an Opus stream"},
        {"another codec in Ogg", oggPage(std::string("\x01vorbis\0\0\0\0\x01\x44\xAC\0\0", 16), 0),
         "not an Opus stream"},
        {"a head without tags", oggPage(opusHead(1, 1), 0), "damaged Opus header"},
        {"a head with no channels", oggPage(opusHead(1, 0), 0) + oggPage(opusTags(), 1),
         "damaged Opus header"},
        {"a head of a future version", oggPage(opusHead(16, 1), 0) + oggPage(opusTags(), 1),
         "unsupported Opus version"},
        {"headers and no audio", oggPage(opusHead(1, 1), 0) + oggPage(opusTags(), 1),
         "damaged Opus stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodeResult result = decodeOpus(c.bytes);
        EXPECT_FALSE(result.sound);
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
}  // namespace reel
