#include "platform/sdl/sdl_app_runtime.h"

#include <SDL.h>

#include "platform/sdl/sdl_window.h"

namespace reel {

SdlAppRuntime::SdlAppRuntime(SdlWindow& window, std::string architecture)
    : m_window(window), m_architecture(std::move(architecture)) {}

void SdlAppRuntime::setKeepAwake(bool keepAwake) {
    // Set again on every activation: the platform may have let the screen saver back in.
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    m_keepAwake = keepAwake;
}

void SdlAppRuntime::setFullScreen(bool fullScreen) {
    m_window.setFullScreen(fullScreen);
}

}  // namespace reel
