#include "runtime/sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "runtime/sound/opus_sound.h"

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

void Mixer::setDecodeJobs(JobRunner run) {
    std::scoped_lock lock(m_renderMutex, m_mutex);
    m_runJob = std::move(run);
    m_decodeInRender = !m_runJob;
}

VoiceId Mixer::start(SoundDataPtr sound, std::string name, double gain) {
    if (!sound || (sound->channels != 1 && sound->channels != 2)) {
        return 0;
    }
    std::span<const int16_t> head = sound->samples;
    SoundStreamPtr stream;
    if (sound->opus) {
        if (sound->opus->channels() != sound->channels) {
            return 0;
        }
        // A head not decoded yet leaves the stream to start from the first frame.
        head = sound->opus->head();
        if (!sound->opus->headIsWhole()) {
            stream = std::make_shared<SoundStream>(
                sound->opus, head.size() / static_cast<size_t>(sound->channels));
        }
    }
    const float applied = mixGain(gain);
    VoiceId id = 0;
    bool decodeNow = false;
    {
        std::lock_guard lock(m_mutex);
        m_retired.clear();
        id = m_nextId++;
        decodeNow = stream && m_runJob && stream->claim();
        m_voices.push_back(Voice{.id = id,
                                 .name = std::move(name),
                                 .sound = std::move(sound),
                                 .head = head,
                                 .stream = stream,
                                 .position = 0,
                                 .gain = gain,
                                 .current = applied,
                                 .rampTarget = applied});
        // render() parks every voice that ends here, so it must never need to grow this.
        m_retired.reserve(m_voices.size());
    }
    if (decodeNow) {
        startDecoding({stream});
    }
    return id;
}

void Mixer::feed() {
    std::vector<SoundStreamPtr> low;
    {
        std::lock_guard lock(m_mutex);
        if (!m_runJob) {
            return;
        }
        for (const Voice& voice : m_voices) {
            if (voice.stream && !voice.stopped && voice.stream->wantsFill() &&
                voice.stream->claim()) {
                low.push_back(voice.stream);
            }
        }
    }
    startDecoding(low);
}

// Outside m_mutex: a runner may run the job at once, on this thread.
void Mixer::startDecoding(const std::vector<SoundStreamPtr>& streams) {
    JobRunner run;
    {
        std::lock_guard lock(m_mutex);
        run = m_runJob;
    }
    for (const SoundStreamPtr& stream : streams) {
        run([stream] {
            stream->fill();
            stream->release();
        });
    }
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
            m_slots[i] = MixSlot{.head = voice.head,
                                 .stream = voice.stream.get(),
                                 .channels = voice.sound->channels,
                                 .position = voice.position,
                                 .current = voice.current,
                                 .rampTarget = voice.rampTarget,
                                 .rampStep = voice.rampStep,
                                 .rampLeft = voice.rampLeft,
                                 .stopped = voice.stopped,
                                 .ended = false};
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

std::span<const int16_t> Mixer::piece(const MixSlot& slot, size_t frames) {
    const auto channels = static_cast<size_t>(slot.channels);
    const size_t headFrames = slot.head.size() / channels;
    if (slot.position < headFrames) {
        const size_t count = std::min(frames, headFrames - slot.position);
        return slot.head.subspan(slot.position * channels, count * channels);
    }
    if (!slot.stream) {
        return {};
    }
    std::span<const int16_t> decoded = slot.stream->readable(slot.position, frames);
    if (decoded.empty() && m_decodeInRender) {
        slot.stream->fill(frames);
        decoded = slot.stream->readable(slot.position, frames);
    }
    return decoded;
}

bool Mixer::mixPiece(MixSlot& slot, float* out, const int16_t* src, size_t count) {
    // The ramp, frame by frame; then the rest at a constant gain.
    size_t done = 0;
    for (; done < count && slot.rampLeft > 0; ++done) {
        slot.current += slot.rampStep;
        if (--slot.rampLeft == 0) {
            slot.current = slot.rampTarget;
        }
        if (slot.channels == 2) {
            addFrames<2>(out + 2 * done, src + 2 * done, 1, slot.current);
        } else {
            addFrames<1>(out + 2 * done, src + done, 1, slot.current);
        }
    }
    if (slot.stopped && slot.rampLeft == 0) {
        return false;  // faded out
    }
    if (slot.current != 0.0f && done < count) {
        if (slot.channels == 2) {
            addFrames<2>(out + 2 * done, src + 2 * done, count - done, slot.current);
        } else {
            addFrames<1>(out + 2 * done, src + done, count - done, slot.current);
        }
    }
    return true;
}

void Mixer::mixVoice(MixSlot& slot, float* out, size_t frames) {
    if (slot.stopped && slot.position == 0) {
        slot.ended = true;  // stopped before it was ever heard
        return;
    }
    // In pieces: the head, then the stream's window, which may wrap. A stream that has not
    // decoded far enough yet leaves the voice waiting where it is.
    size_t done = 0;
    while (done < frames) {
        const std::span<const int16_t> src = piece(slot, frames - done);
        if (src.empty()) {
            break;
        }
        const size_t count = src.size() / static_cast<size_t>(slot.channels);
        if (!mixPiece(slot, out + 2 * done, src.data(), count)) {
            slot.ended = true;
            return;
        }
        slot.position += count;
        done += count;
        if (slot.stream) {
            slot.stream->consumed(slot.position);
        }
    }
    const size_t headFrames = slot.head.size() / static_cast<size_t>(slot.channels);
    if (slot.position < headFrames) {
        return;
    }
    if (slot.stream && m_decodeInRender) {
        slot.stream->fill(1);  // so that a sound ending right here ends in this render
    }
    slot.ended = !slot.stream || slot.stream->endsAt(slot.position);
}

}  // namespace reel
