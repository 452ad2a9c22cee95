#pragma once

#include <string>
#include <vector>

namespace reel {
struct Movie;
}

namespace kidney {

// Checks an activity scene's movie against what its page counts on; appends one line per fault.
// Does nothing for scenes that are not activity scenes.
void checkActivityScene(const std::string& scene, const reel::Movie& movie,
                        std::vector<std::string>& faults);

}  // namespace kidney
