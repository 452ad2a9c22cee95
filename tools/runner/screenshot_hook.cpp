#include "tools/runner/screenshot_hook.h"

#include "runtime/core/player.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"

namespace reel {

// The stage exactly as a window of the stage's own size shows it.
std::string writeScreenshot(Player& player, const std::string& path) {
    FrameBuffer frame(player.stageWidth(), player.stageHeight());
    if (!frame.valid()) {
        return "cannot make a " + std::to_string(player.stageWidth()) + " x " +
               std::to_string(player.stageHeight()) + " image";
    }
    Renderer renderer;
    renderer.render(player, frame);
    return writePng(frame, path);
}

}  // namespace reel
