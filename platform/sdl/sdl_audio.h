#pragma once

// The audio device: 48 kHz stereo floats pulled from the mixer on SDL's audio thread. Where no
// device opens (no sound card), SDL's dummy driver takes its place: the app runs on, silent.

#include <cstdint>
#include <string>

namespace reel {

class Mixer;

class SdlAudioOut {
  public:
    // Frames per device buffer: small, so that a sound starts within one buffer of its tap.
    static constexpr int kDefaultBufferFrames = 512;

    SdlAudioOut() = default;
    ~SdlAudioOut();
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;

    // `mixer` (not owned) must outlive this device. Never fails the app: returns a line saying
    // what was used instead when the real device could not be opened, else empty.
    std::string open(Mixer& mixer, int bufferFrames = kDefaultBufferFrames);
    void close();

    bool isOpen() const { return m_device != 0; }
    const std::string& driver() const { return m_driver; }
    int bufferFrames() const { return m_bufferFrames; }
    int rate() const { return m_rate; }

  private:
    static void pull(void* self, uint8_t* stream, int length);
    bool openDevice(int bufferFrames, std::string& error);

    Mixer* m_mixer = nullptr;
    uint32_t m_device = 0;
    bool m_subsystem = false;
    std::string m_driver;
    int m_bufferFrames = 0;
    int m_rate = 0;
};

}  // namespace reel
