#pragma once

namespace reel {
class ClassRegistry;
}

namespace kidney {

// Registers the hotspot main clip classes of the 23 hotspot scenes, and the clip classes of
// their content, under their scene-qualified names.
void registerHotspotClasses(reel::ClassRegistry& classes);

}  // namespace kidney
