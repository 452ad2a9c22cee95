#pragma once

#include "runtime/movie/matrix.h"
#include "runtime/render/frame_buffer.h"

namespace reel {

// Composites `source` over `target` through `sourceToTarget` (any invertible affine
// transform), sampling bilinearly with transparency beyond the source's edges (so the edges
// come out antialiased), at opacity `alpha`, touching only target pixels inside the clip
// (clipLeft, clipTop) .. (clipRight, clipBottom) that the source reaches. Both images are
// premultiplied ARGB32. Matches cairo's bilinear resampling to a step, at a fraction of the
// cost of its general path for turned images.
void compositeAffine(FrameBuffer& target, const FrameBuffer& source, const Matrix& sourceToTarget,
                     double alpha, int clipLeft, int clipTop, int clipRight, int clipBottom);

}  // namespace reel
