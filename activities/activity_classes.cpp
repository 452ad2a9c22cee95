#include "activities/activity_classes.h"

#include "runtime/core/class_registry.h"

namespace kidney {

void registerActivityClasses(reel::ClassRegistry&) {}

}  // namespace kidney
