#pragma once

#include "runtime/movie/color_transform.h"
#include "runtime/render/frame_buffer.h"

namespace reel {

// Applies `transform` to every pixel of `image` in place: each channel of the un-premultiplied
// colour becomes clamp(round(x * multiplier + offset), 0, 255), alpha likewise, and the result
// is premultiplied again. Fully transparent pixels stay transparent: nothing is drawn there, so
// there is nothing to colour.
void applyColorTransform(FrameBuffer& image, const ColorTransform& transform);

}  // namespace reel
