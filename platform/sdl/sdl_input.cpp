/*
 * Reduces each SDL event to at most one action for SdlBackend::handle, which switches on its kind.
 * Nothing is remembered between events, so repeated or paired events are filtered here by their
 * own fields or absorbed by the backend. Tap positions leave in output pixels, which
 * SdlBackend::tap then fits to the stage.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/app_runtime.h"
#include "platform/sdl/sdl_window.h"

namespace reel {

namespace {

InputAction action(InputAction::Kind kind) {
    InputAction a;
    a.kind = kind;
    return a;
}

InputAction windowAction(const SDL_WindowEvent& e) {
    using Kind = InputAction::Kind;
    switch (e.event) {
        // Minimising can bring both events; SdlBackend::setActive ignores the second, as the state
        // is then already set.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            return action(Kind::Deactivate);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return action(Kind::Activate);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return action(Kind::Resized);
        case SDL_WINDOWEVENT_CLOSE:
            return action(Kind::Close);
        default:
            return {};
    }
}

}  // namespace

InputAction translateEvent(const SDL_Event& event, const SdlWindow& window) {
    using Kind = InputAction::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // A click SDL makes out of a touch is dropped: the finger event already gives the tap,
            // and one touch would count twice.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
                return {};
            }
            InputAction a = action(Kind::Tap);
            window.windowToOutput(event.button.x, event.button.y, a.x, a.y);
            return a;
        }
        case SDL_FINGERDOWN: {
            InputAction a = action(Kind::Tap);
            // SDL gives finger positions as fractions of the window: 0.5 on an output 1280 wide
            // becomes 640.
            a.x = static_cast<double>(event.tfinger.x) * window.outputWidth();
            a.y = static_cast<double>(event.tfinger.y) * window.outputHeight();
            return a;
        }
        case SDL_KEYDOWN: {
            // A held key counts once, at its first press.
            if (event.key.repeat) {
                return {};
            }
            SDL_Keycode sym = event.key.keysym.sym;
            if (sym != SDLK_AC_BACK && sym == AppRuntime::kBackKeyCode) {
                return {};  // a key whose own code happens to be the back key's
            }
            InputAction a = action(Kind::Key);
            a.key = sym == SDLK_AC_BACK ? AppRuntime::kBackKeyCode : static_cast<int>(sym);
            return a;
        }
        case SDL_WINDOWEVENT:
            return windowAction(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
        // As with focus, the second of each pair changes nothing in setActive.
        case SDL_APP_DIDENTERBACKGROUND:
            return action(Kind::Deactivate);
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            return action(Kind::Activate);
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return action(Kind::Close);
        case SDL_RENDER_DEVICE_RESET:
            return action(Kind::DeviceReset);
        default:
            return {};
    }
}

}  // namespace reel
