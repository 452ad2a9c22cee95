/*
 * Stands in for a device by keeping what the app sets in plain fields, which a test or runner
 * reads back through the getters. Nothing here touches a screen or a process: quitting sets a flag
 * and tells one callback.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/app_runtime.h"

namespace reel {

// Records what the app set; the architecture text comes from whoever runs it.
class HeadlessAppRuntime : public AppRuntime {
  public:
    explicit HeadlessAppRuntime(std::string architecture = buildArchitecture())
        : m_architecture(std::move(architecture)) {}

    std::string processorArchitecture() const override { return m_architecture; }
    void setKeepAwake(bool keepAwake) override {
        m_keepAwake = keepAwake;
        ++m_keepAwakeCalls;
    }
    void setFullScreen(bool fullScreen) override { m_fullScreen = fullScreen; }
    void quit() override {
        // The flag is set before the callback, so a quit() made from inside it does not call it
        // again. A callback given after the first quit() is not called.
        if (!m_quit && m_onQuit) {
            m_quit = true;
            m_onQuit();
        }
        m_quit = true;
    }

    void setOnQuit(std::function<void()> onQuit) { m_onQuit = std::move(onQuit); }
    bool keepAwake() const { return m_keepAwake; }
    int keepAwakeCalls() const { return m_keepAwakeCalls; }
    bool fullScreen() const { return m_fullScreen; }
    bool quitRequested() const override { return m_quit; }

  private:
    std::string m_architecture;
    bool m_keepAwake = false;
    int m_keepAwakeCalls = 0;
    bool m_fullScreen = false;
    bool m_quit = false;
    std::function<void()> m_onQuit;
};

}  // namespace reel
