/*
 * Passes one registry through the four class groups; only the shell's group takes `app`, because
 * its root timeline keeps a reference to it.
 */
#include "shell/app_classes.h"

#include "activities/activity_classes.h"
#include "hotspot/hotspot_classes.h"
#include "scenes/scene_classes.h"
#include "shell/shell_classes.h"

namespace kidney {

void registerAppClasses(reel::ClassRegistry& classes, reel::AppRuntime& app) {
    registerShellClasses(classes, app);
    registerSceneClasses(classes);
    registerHotspotClasses(classes);
    registerActivityClasses(classes);
}

}  // namespace kidney
