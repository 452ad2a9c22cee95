#include "runtime/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace reel {

namespace {

constexpr uint32_t kRampFrames = kMixRate * 5 / 1000;  // a gain change takes 5 ms
constexpr uint32_t kFadeFrames = kMixRate * 2 / 1000;  // a stopped voice fades over 2 ms
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr double kMaxGain = 64;

// The output limiter: a frame that would pass the ceiling is brought down to it at once (left and
// right alike, so the image stays), and the gain then recovers smoothly (a time constant of 50 ms):
// short enough not to duck what follows a peak, slow enough not to pump or distort.
constexpr float kLimiterThreshold = Mixer::kOutputCeiling;
constexpr float kLimiterRelease = 1.0f / (0.05f * kMixRate);
constexpr float kLimiterRecovered = 0.9999f;  // from here on the gain is 1 again

// The gain the output follows: a volume is never negative, and a non-finite one is silence.
float mixGain(double gain) {
    if (!std::isfinite(gain) || gain <= 0) {
        return 0;
    }
    return static_cast<float>(std::min(gain, kMaxGain));
}

template <int Channels>
void addFrames(float* out, const int16_t* src, size_t count, float gain) {
    const float scale = gain * kSampleScale;
    for (size_t i = 0; i < count; ++i) {
        const float left = static_cast<float>(src[i * Channels]) * scale;
        const float right =
            Channels == 2 ? static_cast<float>(src[i * Channels + 1]) * scale : left;
        out[2 * i] += left;
        out[2 * i + 1] += right;
    }
}

}  // namespace

VoiceId Mixer::start(SoundDataPtr sound, std::string name, double gain) {
    if (!sound || (sound->channels != 1 && sound->channels != 2)) {
        return 0;
    }
    const float applied = mixGain(gain);
    std::lock_guard lock(m_mutex);
    m_retired.clear();
    const VoiceId id = m_nextId++;
    m_voices.push_back(Voice{.id = id,
                             .name = std::move(name),
                             .sound = std::move(sound),
                             .position = 0,
                             .gain = gain,
                             .current = applied,
                             .rampTarget = applied});
    // render() parks every voice that ends here, so it must never need to grow this.
    m_retired.reserve(m_voices.size());
    return id;
}

void Mixer::stop(VoiceId id) {
    std::unique_lock rendering(m_renderMutex, std::try_to_lock);
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (voice.id == id) {
            voice.stopped = true;
            break;
        }
    }
    dropUnheard(rendering.owns_lock());
}

void Mixer::stopAll() {
    std::unique_lock rendering(m_renderMutex, std::try_to_lock);
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) {
        voice.stopped = true;
    }
    dropUnheard(rendering.owns_lock());
}

// A stopped voice that was never rendered has nothing to fade, so it can go now, unless a
// render() is under way (it relies on the voices it took staying in place). This keeps stopped
// voices from piling up where nothing renders.
void Mixer::dropUnheard(bool notRendering) {
    m_retired.clear();
    if (notRendering) {
        std::erase_if(m_voices,
                      [](const Voice& voice) { return voice.stopped && voice.position == 0; });
    }
}

void Mixer::setGain(VoiceId id, double gain) {
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (voice.id == id && !voice.stopped) {
            voice.gain = gain;
            return;
        }
    }
}

bool Mixer::isSounding(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [id](const Voice& voice) { return voice.id == id && !voice.stopped; });
}

std::vector<SoundingVoice> Mixer::sounding() const {
    std::lock_guard lock(m_mutex);
    std::vector<SoundingVoice> result;
    for (const Voice& voice : m_voices) {
        if (!voice.stopped) {
            result.push_back({voice.id, voice.name, voice.gain});
        }
    }
    return result;
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_voices.begin(), m_voices.end(),
                                             [](const Voice& voice) { return !voice.stopped; }));
}

void Mixer::render(float* out, size_t frames) {
    if (out == nullptr || frames == 0) {
        return;
    }
    std::lock_guard renderLock(m_renderMutex);
    std::fill(out, out + 2 * frames, 0.0f);

    // Take a snapshot of the voices, mix without the lock, then write their state back. Nothing
    // erases voices while a render() runs and start() only appends, so the first `count` voices
    // are still the snapshotted ones, in order, when the state is written back.
    size_t count = 0;
    {
        std::lock_guard lock(m_mutex);
        count = m_voices.size();
        if (m_slots.size() < count) {
            m_slots.resize(std::max({count, 2 * m_slots.size(), size_t{32}}));
        }
        for (size_t i = 0; i < count; ++i) {
            Voice& voice = m_voices[i];
            const float target = voice.stopped ? 0.0f : mixGain(voice.gain);
            if (target != voice.rampTarget) {
                const uint32_t length = voice.stopped ? kFadeFrames : kRampFrames;
                voice.rampTarget = target;
                voice.rampLeft = length;
                voice.rampStep = (target - voice.current) / static_cast<float>(length);
            }
            m_slots[i] = MixSlot{voice.sound.get(), voice.position, voice.current, voice.rampTarget,
                                 voice.rampStep,    voice.rampLeft, voice.stopped, false};
        }
    }

    for (size_t i = 0; i < count; ++i) {
        mixVoice(m_slots[i], out, frames);
    }
    limit(out, frames);

    std::lock_guard lock(m_mutex);
    size_t kept = 0;
    for (size_t i = 0; i < m_voices.size(); ++i) {
        Voice& voice = m_voices[i];
        if (i < count) {
            const MixSlot& slot = m_slots[i];
            voice.position = slot.position;
            voice.current = slot.current;
            voice.rampStep = slot.rampStep;
            voice.rampLeft = slot.rampLeft;
            if (slot.ended) {
                if (m_retired.size() < m_retired.capacity()) {
                    m_retired.push_back(std::move(voice));
                }
                continue;
            }
        }
        if (kept != i) {
            m_voices[kept] = std::move(voice);
        }
        ++kept;
    }
    m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(kept), m_voices.end());
}

void Mixer::limit(float* out, size_t frames) {
    float gain = m_limiterGain;
    for (size_t i = 0; i < frames; ++i) {
        float& left = out[2 * i];
        float& right = out[2 * i + 1];
        const float peak = std::max(std::fabs(left), std::fabs(right));
        if (gain < 1.0f) {
            gain += (1.0f - gain) * kLimiterRelease;
            if (gain > kLimiterRecovered) {
                gain = 1.0f;
            }
        }
        if (peak * gain > kLimiterThreshold) {
            gain = kLimiterThreshold / peak;
        }
        if (gain < 1.0f) {
            left *= gain;
            right *= gain;
        }
        // Against rounding in the division above, and anything not finite.
        left = std::clamp(left, -kLimiterThreshold, kLimiterThreshold);
        right = std::clamp(right, -kLimiterThreshold, kLimiterThreshold);
    }
    m_limiterGain = gain;
}

void Mixer::mixVoice(MixSlot& slot, float* out, size_t frames) {
    const SoundData& sound = *slot.sound;
    const size_t total = sound.frames();
    if (slot.position >= total || (slot.stopped && slot.position == 0)) {
        // Run out, or stopped before it was ever heard.
        slot.ended = true;
        return;
    }
    const int channels = sound.channels;
    const int16_t* src = sound.samples.data() + slot.position * static_cast<size_t>(channels);
    const size_t count = std::min(frames, total - slot.position);

    // The ramp, frame by frame; then the rest at a constant gain.
    size_t done = 0;
    for (; done < count && slot.rampLeft > 0; ++done) {
        slot.current += slot.rampStep;
        if (--slot.rampLeft == 0) {
            slot.current = slot.rampTarget;
        }
        if (channels == 2) {
            addFrames<2>(out + 2 * done, src + 2 * done, 1, slot.current);
        } else {
            addFrames<1>(out + 2 * done, src + done, 1, slot.current);
        }
    }
    if (slot.stopped && slot.rampLeft == 0) {
        slot.ended = true;  // faded out
        return;
    }
    if (slot.current != 0.0f && done < count) {
        if (channels == 2) {
            addFrames<2>(out + 2 * done, src + 2 * done, count - done, slot.current);
        } else {
            addFrames<1>(out + 2 * done, src + done, count - done, slot.current);
        }
    }
    slot.position += count;
    slot.ended = slot.position >= total;
}

}  // namespace reel
