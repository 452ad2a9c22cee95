/*
 * Reads back the bytes WavRecorder writes and compares them with what was fed in. Each test
 * appends interleaved stereo float frames to a recorder, by hand or from a Mixer, and writes them
 * into a ScratchDir that is removed when the test ends. The little-endian readers pick header
 * fields out of the file by offset, and dataSamples turns everything after the 44-byte header into
 * 16-bit samples. The last test has sox read the header instead, so the file is also judged by an
 * independent reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "runtime/sound/mixer.h"
#include "runtime/sound/wav_writer.h"
#include "sound_test_files.h"

namespace reel {
namespace {

using test::haveTool;
using test::readFile;
using test::ScratchDir;

// Least significant byte first: 80 BB 00 00 gives 0xBB80, or 48000. The cast through unsigned char
// keeps a byte above 0x7F from being sign-extended over the higher bits. The caller must make sure
// that four bytes exist at `at`, since the index is not checked.
uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::vector<int16_t> dataSamples(const std::string& wav) {
    std::vector<int16_t> samples;
    // Left and right samples stay interleaved. A file of 44 bytes or fewer gives an empty list,
    // and an odd last byte is ignored.
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(le16(wav, at)));
    }
    return samples;
}

TEST(WavRecorder, WritesSixteenBitStereoAt48kHz) {
    ScratchDir dir;
    WavRecorder recorder;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five stereo frames of edge cases. Samples are scaled by 32768, so 0.5 becomes 16384, while 1
    // and 2 clamp to 32767 and -3 to -32768. NaN must become 0. -0.99999 scales to about -32767.67
    // and must come out as -32768, which shows rounding rather than truncation.
    const float frames[] = {0, 0.5f, -0.5f, 1, -1, 2, nan, -3, 1.0f / 32768, -0.99999f};
    recorder.append(frames, 5);
    // Longer than one storage block, to see the blocks written in order.
    std::vector<float> ramp(2 * 50000);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // Whole multiples of 1/32768 are exact in a float, so each value must come back as the
        // same integer.
        ramp[i] = static_cast<float>(i % 1000) / 32768.0f;
    }
    recorder.append(ramp.data(), 50000);
    ASSERT_EQ(recorder.frames(), 50005u);

    const auto path = dir.path() / "mix.wav";
    ASSERT_EQ(recorder.writeWav(path), "");
    const std::string wav = readFile(path);
    const size_t dataBytes = 50005 * 4;
    ASSERT_EQ(wav.size(), 44 + dataBytes);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length: 200064 bytes of file give
    // 200056.
    EXPECT_EQ(le32(wav, 4), 36 + dataBytes);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);     // format chunk size
    EXPECT_EQ(le16(wav, 20), 1u);      // integer PCM
    EXPECT_EQ(le16(wav, 22), 2u);      // channels
    EXPECT_EQ(le32(wav, 24), 48000u);  // frame rate
    EXPECT_EQ(le32(wav, 28), 48000u * 4);
    EXPECT_EQ(le16(wav, 32), 4u);  // bytes per frame
    EXPECT_EQ(le16(wav, 34), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), dataBytes);

    const std::vector<int16_t> samples = dataSamples(wav);
    const std::vector<int16_t> clamped = {0,     16384, -16384, 32767, -32768,
                                          32767, 0,     -32768, 1,     -32768};
    EXPECT_EQ(std::vector<int16_t>(samples.begin(), samples.begin() + 10), clamped);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // The five edge-case frames fill the first ten samples, so the ramp starts at index 10.
        ASSERT_EQ(samples[10 + i], static_cast<int16_t>(i % 1000)) << i;
    }
}

// The headless path: what the mixer renders at volume 1 reaches the file bit for bit (noise
// up to just under the output limiter's ceiling, which it leaves untouched).
TEST(WavRecorder, RecordsTheMixerExactly) {
    auto sound = std::make_shared<SoundData>();
    std::mt19937 random(3);
    for (int i = 0; i < 5000; ++i) {
        // Gives -30000 to 30000. The cast to int comes before the subtraction, because the
        // generator's unsigned result would wrap below zero.
        sound->samples.push_back(static_cast<int16_t>(static_cast<int>(random() % 60001) - 30000));
    }
    Mixer mixer;
    mixer.start(sound, "noise", 1);
    WavRecorder recorder;
    std::vector<float> buffer(2 * 1024);
    // Six renders make 6144 frames. The 5000-frame sound ends inside the fifth, so the last 1144
    // frames must be silence.
    for (int i = 0; i < 6; ++i) {
        mixer.render(buffer.data(), 1024);
        recorder.append(buffer.data(), 1024);
    }
    ScratchDir dir;
    ASSERT_EQ(recorder.writeWav(dir.path() / "mix.wav"), "");
    const std::vector<int16_t> samples = dataSamples(readFile(dir.path() / "mix.wav"));
    ASSERT_EQ(samples.size(), 2u * 6 * 1024);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const int16_t expected = i < 5000 ? sound->samples[i] : 0;
        ASSERT_EQ(samples[2 * i], expected) << i;
        ASSERT_EQ(samples[2 * i + 1], expected) << i;
    }
}

TEST(WavRecorder, DropsWhatExceedsItsBound) {
    WavRecorder recorder(100);
    const std::vector<float> frames(2 * 150, 0.25f);
    recorder.append(frames.data(), 60);
    // Only 40 of these 90 frames fit after the first 60, so an append that crosses the bound is
    // kept in part and the other 50 are counted as dropped.
    recorder.append(frames.data(), 90);
    EXPECT_EQ(recorder.frames(), 100u);
    EXPECT_EQ(recorder.droppedFrames(), 50u);
    ScratchDir dir;
    ASSERT_EQ(recorder.writeWav(dir.path() / "cut.wav"), "");
    EXPECT_EQ(readFile(dir.path() / "cut.wav").size(), 44u + 100 * 4);

    recorder.clear();
    EXPECT_EQ(recorder.frames(), 0u);
    EXPECT_EQ(recorder.droppedFrames(), 0u);
    ASSERT_EQ(recorder.writeWav(dir.path() / "empty.wav"), "");
    // With no frames recorded, the file is still written and holds the header alone.
    EXPECT_EQ(readFile(dir.path() / "empty.wav").size(), 44u);
}

TEST(WavRecorder, ReportsAFileItCannotWrite) {
    ScratchDir dir;
    // The parent folder is never created, so opening the file must fail. The error has to name the
    // path and stay on one line.
    const auto path = dir.path() / "no such folder" / "mix.wav";
    const std::string error = WavRecorder().writeWav(path);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Returns what the command prints to standard output, or an empty string if the pipe cannot be
// opened.
std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
            output += chunk;
        }
        pclose(pipe);
    }
    // Strips the line end, so that "48000\n" compares equal to "48000".
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) {
        output.pop_back();
    }
    return output;
}

TEST(WavRecorder, SoxReadsTheFile) {
    if (!haveTool("sox")) {
        GTEST_SKIP() << "needs sox";
    }
    WavRecorder recorder;
    const std::vector<float> frames(2 * 4800, 0.1f);
    recorder.append(frames.data(), 4800);
    ScratchDir dir;
    const std::string path = (dir.path() / "mix.wav").string();
    ASSERT_EQ(recorder.writeWav(path), "");
    const std::string info = "sox --i ";
    EXPECT_EQ(run(info + "-r '" + path + "'"), "48000");
    EXPECT_EQ(run(info + "-c '" + path + "'"), "2");
    EXPECT_EQ(run(info + "-b '" + path + "'"), "16");
    // sox counts samples per channel here, so 4800 stereo frames give 4800 and not 9600.
    EXPECT_EQ(run(info + "-s '" + path + "'"), "4800");
    EXPECT_EQ(run(info + "-e '" + path + "'"), "Signed Integer PCM");
}

}  // namespace
}  // namespace reel
