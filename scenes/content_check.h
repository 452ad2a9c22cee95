#pragma once

// Checks a scene movie against what the scene contract's code counts on: its name (the class
// namespace), its root timeline's class and stop frame, its main clip where the code reaches it
// by name, the own right button, and the clips that stop themselves at fixed frames.

#include <string>
#include <vector>

#include "scenes/scene_catalogue.h"

namespace reel {
struct Movie;
}

namespace kidney {

// Appends one line per fault: "<scene>: <item>: <what>".
void checkSceneMovie(const SceneInfo& scene, const reel::Movie& movie,
                     std::vector<std::string>& faults);

}  // namespace kidney
