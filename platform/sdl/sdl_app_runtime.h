#pragma once

// The app runtime of the SDL backend: keep-awake is the screen saver switched off, full screen
// is the window covering the desktop, quit asks the main loop to end. The architecture text is
// given by whoever builds the backend (the build's own by default).

#include <string>

#include "platform/app_runtime.h"

namespace reel {

class SdlWindow;

class SdlAppRuntime : public AppRuntime {
  public:
    // `window` (not owned) must outlive this runtime. The backend lets the screen saver run
    // again when it closes.
    explicit SdlAppRuntime(SdlWindow& window, std::string architecture = buildArchitecture());

    std::string processorArchitecture() const override { return m_architecture; }
    void setKeepAwake(bool keepAwake) override;
    void setFullScreen(bool fullScreen) override;
    void quit() override { m_quitRequested = true; }

    bool quitRequested() const override { return m_quitRequested; }
    bool keepAwake() const { return m_keepAwake; }

  private:
    SdlWindow& m_window;
    std::string m_architecture;
    bool m_keepAwake = false;
    bool m_quitRequested = false;
};

}  // namespace reel
