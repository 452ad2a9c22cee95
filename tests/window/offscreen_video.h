#pragma once

// The window tests run under SDL's dummy video driver, whose renderer is SDL's software one;
// for as long as this lives they run under the offscreen one, whose renderer is accelerated
// where a GL driver starts (a software GL one counts).

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace reel::test {

struct OffscreenVideo {
    std::string before;
    OffscreenVideo() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        before = driver ? driver : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenVideo() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (before.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", before.c_str(), 1);
        }
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;
};

}  // namespace reel::test
