#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/load/worker_pool.h"

#include "runtime/sound/mixer.h"
#include "runtime/sound/opus_sound.h"
#include "sound_test_files.h"

namespace reel {
namespace {

using test::haveTool;
using test::readFile;
using test::ScratchDir;

// Narration of a few seconds, longer than a head and a window, so that streaming it wraps the
// window several times.
std::string narration(const ScratchDir& dir) {
    const std::string wav = (dir.path() / "speech.wav").string();
    const std::string opus = (dir.path() / "speech.opus").string();
    const std::string text =
        "Nyrerne renser blodet hele dagen. Nu skal vi se, hvordan en dialysemaskine hjælper, "
        "når nyrerne ikke kan klare det selv.";
    EXPECT_EQ(std::system(("espeak-ng -v da -w '" + wav + "' '" + text + "'").c_str()), 0);
    EXPECT_EQ(std::system(("opusenc --quiet '" + wav + "' '" + opus + "'").c_str()), 0);
    return readFile(opus);
}

SoundDataPtr streamed(const std::string& bytes, bool headFirst) {
    const OpusCheck check = checkOpus(bytes);
    EXPECT_EQ(check.error, "");
    auto opus = std::make_shared<OpusSound>(std::make_shared<const std::string>(bytes), check);
    if (headFirst) {
        opus->decodeHead();
    }
    auto sound = std::make_shared<SoundData>();
    sound->channels = check.channels;
    sound->opus = std::move(opus);
    return sound;
}

enum class Jobs { None, AtOnce, NextTick };

struct Playback {
    std::vector<float> mix;
    std::vector<bool> sounding;  // after each render
};

// Plays `sound` to its end, `frames` a render, feeding the mixer before each render as the
// player's tick does; decoding jobs, where there are any, run as they are handed over or at the
// next tick.
Playback play(const SoundDataPtr& sound, size_t frames, Jobs jobs) {
    Mixer mixer;
    std::vector<std::function<void()>> queued;
    if (jobs == Jobs::AtOnce) {
        mixer.setDecodeJobs([](std::function<void()> job) { job(); });
    } else if (jobs == Jobs::NextTick) {
        mixer.setDecodeJobs([&queued](std::function<void()> job) { queued.push_back(job); });
    }
    const VoiceId id = mixer.start(sound, "lyd", 0.5);
    EXPECT_NE(id, 0u);
    Playback run;
    std::vector<float> out(frames * 2);
    for (int tick = 0; tick < 2000 && mixer.isSounding(id); ++tick) {
        mixer.feed();
        for (auto& job : std::exchange(queued, {})) {
            job();
        }
        mixer.render(out.data(), frames);
        run.mix.insert(run.mix.end(), out.begin(), out.end());
        run.sounding.push_back(mixer.isSounding(id));
    }
    return run;
}

// However it is decoded (a head or none, by the mix or by jobs, at once or a tick later), a
// sound streamed from its file sounds exactly as the same file decoded whole, to the frame, and
// ends in the same render.
TEST(SoundStream, SoundsExactlyAsTheWholeDecode) {
    if (!haveTool("espeak-ng") || !haveTool("opusenc")) {
        GTEST_SKIP() << "needs espeak-ng and opusenc";
    }
    ScratchDir dir;
    const std::string bytes = narration(dir);
    const DecodeResult whole = decodeOpus(bytes);
    ASSERT_TRUE(whole.sound) << whole.error;
    ASSERT_GT(whole.sound->frames(), OpusSound::kHeadFrames + 3 * SoundStream::kWindowFrames);
    EXPECT_NEAR(static_cast<double>(checkOpus(bytes).frames),
                static_cast<double>(whole.sound->frames()), 5760);

    const struct {
        bool headFirst;
        Jobs jobs;
        size_t frames;
    } cases[] = {
        {true, Jobs::None, 2000},     {false, Jobs::None, 2000},   {true, Jobs::None, 997},
        {true, Jobs::AtOnce, 997},    {false, Jobs::AtOnce, 2000}, {true, Jobs::NextTick, 2000},
        {false, Jobs::NextTick, 997}, {true, Jobs::None, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "head " << c.headFirst << ", jobs "
                                        << static_cast<int>(c.jobs) << ", frames " << c.frames);
        const Playback expected = play(whole.sound, c.frames, Jobs::None);
        const Playback actual = play(streamed(bytes, c.headFirst), c.frames, c.jobs);
        ASSERT_EQ(actual.sounding, expected.sounding);
        ASSERT_EQ(actual.mix, expected.mix);
    }
}

// The frames of a mix that are not silent, in order.
std::vector<float> heard(const std::vector<float>& mix) {
    std::vector<float> out;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        if (mix[i] != 0.0f || mix[i + 1] != 0.0f) {
            out.insert(out.end(), {mix[i], mix[i + 1]});
        }
    }
    return out;
}

// Jobs on a worker fill the window while a device thread mixes far faster than real time, so
// the voice keeps waiting on its decoder: it waits (silence), but loses or repeats no frame.
TEST(SoundStream, WaitsForItsDecoderWithoutLosingAFrame) {
    if (!haveTool("espeak-ng") || !haveTool("opusenc")) {
        GTEST_SKIP() << "needs espeak-ng and opusenc";
    }
    ScratchDir dir;
    const std::string bytes = narration(dir);
    const DecodeResult whole = decodeOpus(bytes);
    ASSERT_TRUE(whole.sound) << whole.error;
    // At half gain the limiter never acts, so every frame comes out as the sound has it.
    const Playback expected = play(whole.sound, 2000, Jobs::None);

    WorkerPool pool(1);
    Mixer mixer;
    mixer.setDecodeJobs([&pool](std::function<void()> job) { pool.submit(std::move(job)); });
    const VoiceId id = mixer.start(streamed(bytes, false), "lyd", 0.5);
    std::vector<float> mix;
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(2 * 480);
        while (!done.load()) {
            mixer.render(out.data(), 480);
            mix.insert(mix.end(), out.begin(), out.end());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 20000 && mixer.isSounding(id); ++i) {
        mixer.feed();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    device.join();
    EXPECT_FALSE(mixer.isSounding(id));
    EXPECT_EQ(heard(mix), heard(expected.mix));
}

// A short sound fits its head whole: nothing is left to stream, and it ends where it ends.
TEST(SoundStream, ShortSoundPlaysFromItsHeadAlone) {
    if (!haveTool("sox") || !haveTool("opusenc")) {
        GTEST_SKIP() << "needs sox and opusenc";
    }
    ScratchDir dir;
    const std::string wav = (dir.path() / "tap.wav").string();
    const std::string opus = (dir.path() / "tap.opus").string();
    ASSERT_EQ(std::system(("sox -n -r 48000 -b 16 -c 1 '" + wav + "' synth 0.1 sine 440").c_str()),
              0);
    ASSERT_EQ(std::system(("opusenc --quiet '" + wav + "' '" + opus + "'").c_str()), 0);
    const std::string bytes = readFile(opus);
    const SoundDataPtr sound = streamed(bytes, true);
    ASSERT_TRUE(sound->opus->headIsWhole());
    const DecodeResult whole = decodeOpus(bytes);
    ASSERT_TRUE(whole.sound);
    EXPECT_EQ(sound->opus->head().size(), whole.sound->samples.size());
    const Playback expected = play(whole.sound, 2000, Jobs::None);
    const Playback actual = play(sound, 2000, Jobs::NextTick);
    EXPECT_EQ(actual.sounding, expected.sounding);
    EXPECT_EQ(actual.mix, expected.mix);
}

}  // namespace
}  // namespace reel
