/*
 * Renders the player's current stage into an off-screen frame of the stage's own size and writes
 * it out as a PNG, handing back any failure as text.
 */
#include "tools/runner/screenshot_hook.h"

#include "runtime/core/player.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"
#include "runtime/render/tap_overlay.h"

namespace reel {

// The stage exactly as a window of the stage's own size shows it.
std::string writeScreenshot(Player& player, PictureCache& pictures, const std::string& path,
                            bool tapAreas) {
    FrameBuffer frame(player.stageWidth(), player.stageHeight());
    if (!frame.valid()) {
        return "cannot make a " + std::to_string(player.stageWidth()) + " x " +
               std::to_string(player.stageHeight()) + " image";
    }
    Renderer renderer(pictures);
    renderer.render(player, frame);
    if (tapAreas) {
        // Comes after render so that the areas lie over the finished picture; the mapping takes
        // its sizes from the stage and the frame.
        drawTapAreas(player.stage(), frame,
                     StageMapping::fit(player.stageWidth(), player.stageHeight(), frame.width(),
                                       frame.height()));
    }
    return writePng(frame, path);
}

}  // namespace reel
