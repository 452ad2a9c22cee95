#include "tools/runner/screenshot_hook.h"

namespace reel {

std::string writeScreenshot(Player&, const std::string&) {
    return kNotAvailable;
}

}  // namespace reel
