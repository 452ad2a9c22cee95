#pragma once

// The app runtime of the browser: keep-awake is the page's screen wake lock (where the browser
// has one), full screen is the Fullscreen API, asked for by the page on the first tap since
// browsers allow it only in answer to one; quit stops the app and tells the page. There is no
// back key. The architecture text is given by whoever starts the app (the build's own by
// default).

#include <string>

#include "platform/app_runtime.h"

namespace reel {

class WebAppRuntime : public AppRuntime {
  public:
    explicit WebAppRuntime(std::string architecture = buildArchitecture())
        : m_architecture(std::move(architecture)) {}

    std::string processorArchitecture() const override { return m_architecture; }
    void setKeepAwake(bool keepAwake) override;
    void setFullScreen(bool fullScreen) override;
    void quit() override;

    bool quitRequested() const override { return m_quitRequested; }

  private:
    std::string m_architecture;
    bool m_quitRequested = false;
};

}  // namespace reel
