#pragma once

#include <string>
#include <vector>

namespace reel {
struct Movie;
}

namespace kidney {

struct HotspotSceneConfig;

// Checks a hotspot scene's movie against its configuration; appends one line per fault.
// Does nothing for scenes that are not hotspot scenes.
void checkHotspotScene(const std::string& scene, const reel::Movie& movie,
                       std::vector<std::string>& faults);

// The same for a given row: the row's lists and orders, and the movie against them.
void checkHotspotMovie(const HotspotSceneConfig& config, const reel::Movie& movie,
                       std::vector<std::string>& faults);

}  // namespace kidney
