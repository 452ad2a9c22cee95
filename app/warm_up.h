#pragma once

// Work done once while the title shows, so that the first scene a child opens loads as fast as
// the ones after it. A process's first load would otherwise pay for everything it is the first
// to touch: the code of the readers and of the SVG library, the loading threads' heaps, the
// pages of the first rasters. Here one scene is loaded as a load would (read, checked and
// prepared, its first frame rasterised at the window's scale) on the threads loads run on, at
// their low priority, and let go. No load slot, no scene request, no trace line: nothing the app
// sees, and what its rasters leave goes into the pool of pages the next rasters take.

#include <filesystem>
#include <future>
#include <string>

#include "runtime/load/loaded_movie.h"

namespace kidney {

// Starts the warm-up with the scene file at `address` in `packageDir`, its pictures going where
// the app's loads put them (`pictures`, the player's hooks); the future is ready once it is
// done, true when the scene loaded.
std::future<bool> warmUpLoads(const std::filesystem::path& packageDir, const std::string& address,
                              const reel::PictureHooksPtr& pictures);

}  // namespace kidney
