#pragma once

namespace reel {
class ClassRegistry;
}

namespace kidney {

// Registers the root timeline class of every scene of the catalogue ("<scene>::SceneRoot") and
// the film scenes' clips that stop themselves at a fixed frame.
void registerSceneClasses(reel::ClassRegistry& classes);

}  // namespace kidney
