#pragma once

#include <string>
#include <vector>

namespace reel {
struct Movie;
}

namespace kidney {

// Checks a hotspot scene's movie against its configuration; appends one line per fault.
// Does nothing for scenes that are not hotspot scenes.
void checkHotspotScene(const std::string& scene, const reel::Movie& movie,
                       std::vector<std::string>& faults);

}  // namespace kidney
