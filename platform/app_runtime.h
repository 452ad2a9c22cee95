#pragma once

// The app runtime of phones and tablets: processor architecture, keep-awake, full screen,
// lifecycle notifications, the hardware back key, quit. Registrations are weak: a handler whose
// owner (a display object) is gone goes quiet.

#include <string>

#include "runtime/core/handler_list.h"

namespace reel {

class AppRuntime {
  public:
    // The key code delivered for the platform's hardware back key.
    static constexpr int kBackKeyCode = 0x1000;

    virtual ~AppRuntime() = default;

    // "ARM" on 32- and 64-bit ARM builds; another text elsewhere.
    virtual std::string processorArchitecture() const = 0;
    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void quit() = 0;
    // Whether the app has asked to quit: a front end then ends, and takes no more taps.
    virtual bool quitRequested() const = 0;
    int backKeyCode() const { return kBackKeyCode; }

    template <class T>
    void onActivate(T* owner, void (T::*method)()) {
        m_activate.add(HandlerKey::make(owner, method), OwnerGuard::of(owner),
                       [owner, method] { (owner->*method)(); });
    }
    template <class T>
    void onDeactivate(T* owner, void (T::*method)()) {
        m_deactivate.add(HandlerKey::make(owner, method), OwnerGuard::of(owner),
                         [owner, method] { (owner->*method)(); });
    }
    template <class T>
    void onKey(T* owner, void (T::*method)(int keyCode)) {
        m_keys.add(HandlerKey::make(owner, method), OwnerGuard::of(owner),
                   [owner, method](int code) { (owner->*method)(code); });
    }
    size_t lifecycleHandlerCount() const {
        return m_activate.size() + m_deactivate.size() + m_keys.size();
    }

    // Called by the backend when the platform reports these.
    void notifyActivate() { m_activate.call(); }
    void notifyDeactivate() { m_deactivate.call(); }
    void notifyKey(int keyCode) { m_keys.call(keyCode); }

    // The architecture text of the machine this program was built for, as the app reports it.
    static std::string buildArchitecture();

  private:
    HandlerList<> m_activate;
    HandlerList<> m_deactivate;
    HandlerList<int> m_keys;
};

}  // namespace reel
