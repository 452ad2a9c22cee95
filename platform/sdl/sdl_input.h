#pragma once

// What an SDL event means to the app: a tap at an output pixel, a key press, the app going to
// the background or coming back, the window closing, or its size changing.

#include <SDL_events.h>

namespace reel {

class SdlWindow;

struct InputAction {
    enum class Kind { None, Tap, Key, Deactivate, Activate, Close, Resized, DeviceReset };
    Kind kind = Kind::None;
    double x = 0;  // Tap: output pixels
    double y = 0;
    int key = 0;  // Key: the code the app runtime delivers
};

// Touches tap by themselves; the mouse events SDL makes up from them are passed over, so one
// touch is one tap. Only the platform's back key gives AppRuntime::kBackKeyCode.
InputAction translateEvent(const SDL_Event& event, const SdlWindow& window);

}  // namespace reel
