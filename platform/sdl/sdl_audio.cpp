#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <filesystem>

#include "runtime/sound/mixer.h"

namespace reel {

SdlAudioOut::~SdlAudioOut() {
    close();
}

void SdlAudioOut::pull(void* self, uint8_t* stream, int length) {
    auto* out = static_cast<SdlAudioOut*>(self);
    size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    out->m_mixer->render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioOut::openDevice(int bufferFrames, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_subsystem = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioOut::pull;
    want.userdata = this;
    SDL_AudioSpec got;
    // No changes allowed: SDL converts when the hardware differs, so the callback always
    // receives what the mixer makes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    m_bufferFrames = got.samples;
    m_rate = got.freq;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

std::string SdlAudioOut::open(Mixer& mixer, int bufferFrames) {
    close();
    m_mixer = &mixer;
#if defined(__linux__) && !defined(__ANDROID__)
    // With no sound card only a sound server can play; ALSA would fill the terminal with its
    // complaints before failing.
    std::error_code ec;
    if (!SDL_getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", ec)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    }
#endif
    std::string error;
    if (openDevice(bufferFrames, error)) {
        return {};
    }
    // No sound card (or no sound server): the dummy driver pulls the mix at the same pace.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyError;
    if (openDevice(bufferFrames, dummyError)) {
        return "no sound device (" + error + "); playing silently";
    }
    return "no sound device (" + error + "; " + dummyError + "); no sound";
}

void SdlAudioOut::close() {
    if (m_device != 0) {
        // Waits for the callback to return, so the mixer is no longer touched after this.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
}

}  // namespace reel
