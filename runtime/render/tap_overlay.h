#pragma once

// A look at where taps go: the outline of every tap area on view (an object with a tap handler
// that a tap can reach, a button by its hit area) and its instance name, drawn over a rendered
// frame. For authors and testers (kidney-app --show-hits, the runner's screenshot --hits).

#include "runtime/render/frame_buffer.h"
#include "runtime/render/stage_mapping.h"

namespace reel {

class Container;

// Draws over `frame`, in which `stage` was rendered with `mapping`.
void drawTapAreas(const Container& stage, FrameBuffer& frame, const StageMapping& mapping);

}  // namespace reel
