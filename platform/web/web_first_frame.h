#pragma once

// A movie's first frame made ready in the page while it loads: each picture its first frame
// shows is rasterised at the canvas's scale, as the renderer will ask for it (tinted too), and
// handed to the compositor, one picture a step of the load (see WebLoadOptions), so that the
// tick the movie arrives in neither rasterises nor uploads; those of its next frames (half a
// second, and the small hidden ones) right after it arrives.

#include <vector>

#include "runtime/load/package_load.h"

namespace reel {

class PictureCache;
class WebCompositor;

// Not owning `cache` or `compositor`; both must outlive the steps. `outputScale`: canvas
// pixels per stage unit.
std::vector<WebLoadStep> firstFrameSteps(const LoadedMoviePtr& movie, PictureCache& cache,
                                         WebCompositor& compositor, double outputScale);

}  // namespace reel
