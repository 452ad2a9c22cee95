#pragma once

// Mixes the sounds now sounding into 48 kHz stereo. The main thread starts, stops and sets the
// gains of voices; whoever drives the output (the audio device's thread, or the headless tick)
// calls render(). All public members are thread-safe.
//
// A sound decoded as it plays (SoundData::opus) sounds from its head at once while its stream
// decodes the rest: by jobs on the decoding pool that feed() starts from the main thread, so
// that render() never decodes nor waits; or, where the mix must come out the same on every run
// (headless), by render() itself, on demand.

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "runtime/sound/sound_data.h"
#include "runtime/sound/sound_stream.h"

namespace reel {

using VoiceId = uint64_t;

struct SoundingVoice {
    VoiceId id = 0;
    std::string name;  // the sound's class name
    double gain = 1;
};

class Mixer {
  public:
    // No sample of the mix leaves above this (-0.5 dBFS): a limiter at the output brings louder
    // frames down to it and lets go smoothly. A mix below it passes untouched.
    static constexpr float kOutputCeiling = 0.944f;

    // Where set (before the first start()), streams are decoded by the jobs handed to `run`,
    // which runs them off this thread or later; where not, render() decodes them on demand.
    using JobRunner = std::function<void(std::function<void()>)>;
    void setDecodeJobs(JobRunner run);

    // Returns 0 (and sounds nothing) for a null sound or one with other than 1 or 2 channels.
    VoiceId start(SoundDataPtr sound, std::string name, double gain);
    // From the main thread, once a tick: starts a decoding job for each stream running low.
    void feed();
    // A stopped voice stops sounding at once; its output fades out over the next render.
    void stop(VoiceId id);
    void stopAll();
    // Reported exactly as set; the output follows over a short ramp.
    void setGain(VoiceId id, double gain);
    bool isSounding(VoiceId id) const;
    // The voices still sounding, oldest first.
    std::vector<SoundingVoice> sounding() const;
    size_t voiceCount() const;

    // Mixes `frames` frames of interleaved stereo floats into `out` (overwriting it) and
    // advances every voice; voices that run out end.
    void render(float* out, size_t frames);

  private:
    struct Voice {
        VoiceId id;
        std::string name;
        SoundDataPtr sound;
        std::span<const int16_t> head;  // the frames held in memory, from the start
        SoundStreamPtr stream;          // the rest, where the sound is decoded as it plays
        size_t position;                // in frames
        double gain;
        bool stopped = false;  // no longer sounding; fading out until render removes it
        // Gain actually applied, ramping towards rampTarget; touched by render() only.
        float current = 0;
        float rampTarget = 0;
        float rampStep = 0;
        uint32_t rampLeft = 0;  // frames
    };
    // What render() needs of one voice while it mixes without holding m_mutex.
    struct MixSlot {
        std::span<const int16_t> head;
        SoundStream* stream;
        int channels;
        size_t position;
        float current;
        float rampTarget;
        float rampStep;
        uint32_t rampLeft;
        bool stopped;
        bool ended;
    };

    void mixVoice(MixSlot& slot, float* out, size_t frames);
    // The frames at the slot's position that lie in one piece, at most `frames`; decoding them
    // first where render() decodes.
    std::span<const int16_t> piece(const MixSlot& slot, size_t frames);
    // Mixes `count` frames of `src` at the slot's gain; false once a stopped voice has faded.
    bool mixPiece(MixSlot& slot, float* out, const int16_t* src, size_t count);
    void startDecoding(const std::vector<SoundStreamPtr>& streams);
    // Keeps the mix at or below full scale; see kLimiterThreshold.
    void limit(float* out, size_t frames);
    void dropUnheard(bool notRendering);

    mutable std::mutex m_mutex;
    // Erased only by render(), or while no render() runs, so the sounds it mixes stay alive.
    std::vector<Voice> m_voices;
    VoiceId m_nextId = 1;
    JobRunner m_runJob;
    // Ended voices parked for the main thread to destroy, so render() frees nothing.
    std::vector<Voice> m_retired;

    std::mutex m_renderMutex;      // serialises render() calls; guards m_slots, m_limiterGain
    bool m_decodeInRender = true;  // no m_runJob; set under both locks
    std::vector<MixSlot> m_slots;
    float m_limiterGain = 1;
};

}  // namespace reel
