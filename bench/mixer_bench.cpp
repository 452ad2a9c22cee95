// The mixer's cost for one audio-device buffer, against the time that buffer lasts.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "runtime/sound/mixer.h"

namespace {

constexpr size_t kBufferFrames = 1024;  // what the audio device asks for at a time
constexpr double kBufferSeconds = static_cast<double>(kBufferFrames) / reel::kMixRate;
constexpr int kVoices = 8;

reel::SoundDataPtr noise(int channels, size_t frames, unsigned seed) {
    auto sound = std::make_shared<reel::SoundData>();
    sound->channels = channels;
    sound->samples.resize(frames * static_cast<size_t>(channels));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-4000, 4000);
    for (int16_t& value : sound->samples) {
        value = static_cast<int16_t>(sample(random));
    }
    return sound;
}

// Eight voices, half mono and half stereo, ten seconds each; a voice that runs out is started
// again (untimed). With `ramping`, every gain changes before every buffer.
void renderBuffer(benchmark::State& state, bool ramping) {
    std::vector<reel::SoundDataPtr> sounds;
    for (int i = 0; i < kVoices; ++i) {
        sounds.push_back(noise(i % 2 + 1, reel::kMixRate * 10, static_cast<unsigned>(i)));
    }
    reel::Mixer mixer;
    std::vector<reel::VoiceId> voices;
    for (const reel::SoundDataPtr& sound : sounds) {
        voices.push_back(mixer.start(sound, "noise", 0.5));
    }
    std::vector<float> out(kBufferFrames * 2);
    double gain = 0.5;
    double rendering = 0;  // seconds
    for (auto _ : state) {
        if (ramping) {
            gain = gain == 0.5 ? 0.25 : 0.5;
            for (const reel::VoiceId id : voices) {
                mixer.setGain(id, gain);
            }
        }
        rendering += bench::timeIteration(state, [&] { mixer.render(out.data(), kBufferFrames); });
        benchmark::DoNotOptimize(out.data());
        for (size_t i = 0; i < voices.size(); ++i) {
            if (!mixer.isSounding(voices[i])) {
                voices[i] = mixer.start(sounds[i], "noise", gain);
            }
        }
    }
    // The share of the audio thread's time one buffer costs, in percent of its 21.3 ms.
    state.counters["pct_of_buffer"] =
        100 * rendering / (static_cast<double>(state.iterations()) * kBufferSeconds);
}

void BM_MixerRender8Voices(benchmark::State& state) {
    renderBuffer(state, false);
}
void BM_MixerRender8VoicesRamping(benchmark::State& state) {
    renderBuffer(state, true);
}

}  // namespace

BENCHMARK(BM_MixerRender8Voices)->UseManualTime();
BENCHMARK(BM_MixerRender8VoicesRamping)->UseManualTime();
