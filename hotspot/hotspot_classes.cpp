#include "hotspot/hotspot_classes.h"

#include "runtime/core/class_registry.h"

namespace kidney {

void registerHotspotClasses(reel::ClassRegistry&) {}

}  // namespace kidney
