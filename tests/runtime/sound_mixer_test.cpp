/*
 * Plays in-memory sounds of constant level through a Mixer and compares the rendered floats with
 * levels worked out by hand. As the input never varies, any change in the output comes from a gain
 * ramp, a fade, the limiter or the end of a sound. Playback advances only through render calls, so
 * their order and frame counts decide what each later check sees. The last test instead renders on
 * a second thread while the first changes the voices, and checks only range, bookkeeping and final
 * silence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "runtime/sound/mixer.h"

namespace reel {
namespace {

// A sound holding one value per channel throughout; values are in 1/32768 steps.
SoundDataPtr steady(size_t frames, int16_t left, int16_t right = 0, int channels = 1) {
    auto sound = std::make_shared<SoundData>();
    sound->channels = channels;
    for (size_t i = 0; i < frames; ++i) {
        sound->samples.push_back(left);
        // Any channel count but 2 stores just the left value, so the three-channel sound used
        // below holds 10 samples, not 30; it exists only to be refused.
        if (channels == 2) {
            sound->samples.push_back(right);
        }
    }
    return sound;
}

// Samples are interleaved: frame i has its left value at 2 * i and its right at 2 * i + 1. Each
// call continues where the previous one stopped.
std::vector<float> render(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // render() must overwrite all of it
    mixer.render(out.data(), frames);
    return out;
}

// One second at 48 kHz, more than any single-threaded test renders, so there a long voice falls
// silent only because it was stopped or turned down.
constexpr size_t kLong = 48000;

TEST(Mixer, ReportsVoicesAndGainsAsSet) {
    Mixer mixer;
    const VoiceId a = mixer.start(steady(kLong, 1000), "lyd_a", 0.5);
    const VoiceId b = mixer.start(steady(kLong, 1000), "lyd_b", 1);
    // 0 is what start returns for a sound it refuses, so a real voice must never get it.
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    mixer.setGain(a, 0.3);  // reported at once, whatever the ramp is doing
    render(mixer, 16);

    std::vector<SoundingVoice> voices = mixer.sounding();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].id, a);
    EXPECT_EQ(voices[0].name, "lyd_a");
    // Compared exactly: the double must come back as given, and a trip through float would already
    // change 0.3.
    EXPECT_EQ(voices[0].gain, 0.3);
    EXPECT_EQ(voices[1].name, "lyd_b");
    EXPECT_EQ(voices[1].gain, 1.0);

    mixer.stop(b);
    mixer.setGain(b, 0.7);  // a stopped voice stays stopped
    mixer.setGain(12345, 0.7);
    EXPECT_TRUE(mixer.isSounding(a));
    EXPECT_FALSE(mixer.isSounding(b));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    ASSERT_EQ(mixer.sounding().size(), 1u);
    EXPECT_EQ(mixer.sounding()[0].id, a);

    EXPECT_EQ(mixer.start(nullptr, "none", 1), 0u);
    EXPECT_EQ(mixer.start(steady(10, 1, 1, 3), "three_channels", 1), 0u);
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST(Mixer, SumsVoicesWithMonoOnBothChannels) {
    Mixer mixer;
    mixer.start(steady(kLong, 8192), "mono", 1);                // 0.25
    mixer.start(steady(kLong, 4096, -8192, 2), "stereo", 0.5);  // 0.125, -0.25
    const std::vector<float> out = render(mixer, 64);
    for (size_t i = 0; i < 64; ++i) {
        // The sums hold from frame 0, so a new voice starts at its full gain instead of ramping
        // up: 0.25 + 0.125 * 0.5 = 0.3125 left, 0.25 - 0.25 * 0.5 = 0.125 right.
        ASSERT_FLOAT_EQ(out[2 * i], 0.25f + 0.0625f) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], 0.25f - 0.125f) << i;
    }
    Mixer silent;
    EXPECT_EQ(render(silent, 8), std::vector<float>(16, 0.0f));
}

TEST(Mixer, OutputStaysWithinFullScale) {
    Mixer mixer;
    for (int i = 0; i < 3; ++i) {
        mixer.start(steady(kLong, 16384, -16384, 2), "loud", 1);
    }
    // Volumes no sane caller sets must not leave the range either (or make NaN).
    const double hostile[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -2, 1e300};
    for (const double gain : hostile) {
        mixer.start(steady(kLong, 20000, -20000, 2), "hostile", gain);
    }
    // The three loud voices alone sum to 1.5 and -1.5. The very first frame must already sit at
    // the ceiling, so the limiter may not need time to react.
    const std::vector<float> out = render(mixer, 32);
    for (size_t i = 0; i < 32; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], Mixer::kOutputCeiling) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], -Mixer::kOutputCeiling) << i;
    }
}

// The limiter touches only what would pass the ceiling: a quiet voice is mixed exactly, and
// after a loud burst the gain comes back to exactly 1 within a fraction of a second.
TEST(Mixer, LimiterLeavesQuietSoundUntouchedAndRecovers) {
    Mixer mixer;
    mixer.start(steady(kLong, 8192), "quiet", 1);
    const std::vector<float> before = render(mixer, 4800);
    for (size_t i = 2 * kMixRate * 5 / 1000; i < before.size(); ++i) {
        ASSERT_EQ(before[i], 0.25f) << i;
    }
    const VoiceId loud = mixer.start(steady(kLong, 30000), "loud", 1);
    const std::vector<float> limited = render(mixer, 4800);
    float highest = 0;
    for (const float value : limited) {
        highest = std::max(highest, std::fabs(value));
    }
    // Unlimited, the sum would be 0.25 + 30000 / 32768, about 1.17. The lower bound catches a
    // limiter that turns the mix down further than needed.
    EXPECT_LE(highest, Mixer::kOutputCeiling);
    EXPECT_GT(highest, 0.9f);
    mixer.stop(loud);
    // Half a second passes unheard so that the stopped voice can fade and the limiter recover; the
    // comparison after it is exact.
    render(mixer, kMixRate / 2);
    const std::vector<float> after = render(mixer, 480);
    EXPECT_EQ(after, std::vector<float>(960, 0.25f));
}

TEST(Mixer, VoiceEndsAfterItsLastFrame) {
    Mixer mixer;
    const VoiceId id = mixer.start(steady(100, 8192), "short", 1);
    const std::vector<float> first = render(mixer, 64);
    EXPECT_EQ(first[2 * 63], 0.25f);
    EXPECT_TRUE(mixer.isSounding(id));

    const std::vector<float> second = render(mixer, 64);
    // The first block used frames 0 to 63, so index 35 here is 64 + 35 = 99, still at full level:
    // a sound that runs out is not faded.
    EXPECT_EQ(second[2 * 35], 0.25f);  // frame 99 of the sound
    EXPECT_EQ(second[2 * 36], 0.0f);
    EXPECT_EQ(second[2 * 63 + 1], 0.0f);
    EXPECT_FALSE(mixer.isSounding(id));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_TRUE(mixer.sounding().empty());
}

// Largest step between neighbouring frames of one channel.
float largestStep(const std::vector<float>& out) {
    float step = 0;
    // Starts at 2 because the previous frame's value for the same channel lies two floats back. A
    // jump between two render calls is not seen, so callers check the first frame themselves.
    for (size_t i = 2; i < out.size(); ++i) {
        step = std::max(step, std::abs(out[i] - out[i - 2]));
    }
    return step;
}

TEST(Mixer, StopAllEndsEverySoundWithAShortFade) {
    Mixer mixer;
    mixer.start(steady(kLong, 8192), "a", 1);
    mixer.start(steady(kLong, 8192), "b", 1);
    render(mixer, 64);
    mixer.stopAll();
    // Stopped voices leave the count and the list at once, although their fade is still to be
    // rendered.
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_TRUE(mixer.sounding().empty());

    const std::vector<float> fade = render(mixer, 480);
    EXPECT_GT(fade[0], 0.45f);
    EXPECT_EQ(fade[2 * 96], 0.0f);  // gone within 2 ms
    // Two voices at 0.25 fall from 0.5. A straight fade over 96 frames steps by about 0.0052,
    // under the limit of about 0.0056; a much shorter one would click and fail.
    EXPECT_LT(largestStep(fade), 0.5f / 90);
    for (size_t i = 2 * 96; i < fade.size(); ++i) {
        ASSERT_EQ(fade[i], 0.0f) << i;
    }
    EXPECT_EQ(render(mixer, 64), std::vector<float>(128, 0.0f));

    // A sound stopped before it was ever rendered is never heard.
    mixer.stop(mixer.start(steady(kLong, 8192), "c", 1));
    EXPECT_EQ(render(mixer, 64), std::vector<float>(128, 0.0f));
}

TEST(Mixer, GainChangeRampsToTheTarget) {
    Mixer mixer;
    const VoiceId id = mixer.start(steady(kLong, 16384), "voice", 1);  // 0.5
    EXPECT_EQ(render(mixer, 64)[0], 0.5f);

    mixer.setGain(id, 0.25);
    EXPECT_EQ(mixer.sounding()[0].gain, 0.25);
    const std::vector<float> ramp = render(mixer, 480);
    EXPECT_GT(ramp[0], 0.49f);
    // A straight 240-frame ramp from 0.5 to 0.125 would be near 0.34 at frame 100; the wide bounds
    // leave the curve's shape open.
    EXPECT_LT(ramp[2 * 100], 0.45f);
    EXPECT_GT(ramp[2 * 100], 0.15f);
    for (size_t i = 1; i < 480; ++i) {
        ASSERT_LE(ramp[2 * i], ramp[2 * (i - 1)]) << i;
    }
    for (size_t i = 240; i < 480; ++i) {  // 5 ms
        ASSERT_EQ(ramp[2 * i], 0.125f) << i;
        ASSERT_EQ(ramp[2 * i + 1], 0.125f) << i;
    }
    // Spreading the change of 0.375 over fewer than 200 frames must exceed this step somewhere.
    EXPECT_LT(largestStep(ramp), 0.375f / 200);

    mixer.setGain(id, 0);
    render(mixer, 480);
    EXPECT_TRUE(mixer.isSounding(id)) << "a voice at volume 0 still sounds";
    mixer.setGain(id, 1);
    EXPECT_EQ(render(mixer, 480)[2 * 479], 0.5f);
}

// Render on an audio thread while this one starts, retunes and stops voices. Run it under the
// sanitizers to make it count.
TEST(Mixer, RendersWhileVoicesComeAndGo) {
    Mixer mixer;
    const SoundDataPtr shortSound = steady(300, 12000);
    const SoundDataPtr longSound = steady(kLong, -9000, 9000, 2);
    std::atomic<bool> done{false};
    std::atomic<size_t> renders{0};
    std::atomic<bool> outOfRange{false};
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            mixer.render(out.data(), 256);
            for (const float value : out) {
                // Written as a negated range test because NaN fails both comparisons and so is
                // caught too.
                if (!(value >= -1.0f && value <= 1.0f)) {
                    outOfRange = true;
                }
            }
            ++renders;
        }
    });
    // Waits for the first finished block, so that the audio thread is known to be running before
    // voices change.
    while (renders.load() == 0) {
        std::this_thread::yield();
    }
    std::vector<VoiceId> ids;
    for (int i = 0; i < 3000; ++i) {
        ids.push_back(mixer.start(i % 2 == 0 ? shortSound : longSound, "v", 0.3));
        // i / 2 and i / 3 pick older voices, many already ended or stopped, so calls with stale
        // ids are exercised as well.
        mixer.setGain(ids[static_cast<size_t>(i) / 2], 0.1 * (i % 7));
        if (i % 3 == 0) {
            mixer.stop(ids[static_cast<size_t>(i) / 3]);
        }
        if (i % 500 == 499) {
            mixer.stopAll();
            // Reliable despite the other thread, since only this one starts voices.
            EXPECT_EQ(mixer.voiceCount(), 0u);
            EXPECT_FALSE(mixer.isSounding(ids.back()));
        }
    }
    // Must come before join, as the audio thread loops until it sees the flag.
    done = true;
    audio.join();
    EXPECT_FALSE(outOfRange.load());

    mixer.stopAll();
    // Uses up the fade left by stopAll, so the next block must be exactly silent.
    render(mixer, 256);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(render(mixer, 64), std::vector<float>(128, 0.0f));
}

}  // namespace
}  // namespace reel
