#pragma once

namespace reel {
class ClassRegistry;
}

namespace kidney {

// Registers the classes of the intensive-care visit, the colouring page and the question clips
// page, under their scene-qualified names.
void registerActivityClasses(reel::ClassRegistry& classes);

}  // namespace kidney
