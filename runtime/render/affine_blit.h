#pragma once

#include "runtime/movie/matrix.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/picture_cache.h"

namespace reel {

// Composites `source` over `target` through `sourceToTarget` (any invertible affine
// transform), sampling bilinearly with transparency beyond the source's edges (so the edges
// come out antialiased), at opacity `alpha`, touching only target pixels inside `clip` that the
// source reaches, and of those only the ones inside `only`: each pixel comes out the same
// whatever `only` is, so that a frame redrawn in parts matches one drawn whole. Both images are
// premultiplied ARGB32. Matches cairo's bilinear resampling to a step, at a fraction of the
// cost of its general path for turned images.
void compositeAffine(FrameBuffer& target, const FrameBuffer& source, const Matrix& sourceToTarget,
                     double alpha, const PixelBox& clip, const PixelBox& only);

}  // namespace reel
