/*
 * Defines the root timeline through a factory, because its constructor needs the app; the lambda
 * keeps a plain pointer and owns nothing.
 */
#include "shell/shell_classes.h"

#include <memory>

#include "runtime/core/class_registry.h"
#include "shell/lukkeknap_mc.h"
#include "shell/shell.h"

namespace kidney {

void registerShellClasses(reel::ClassRegistry& classes, reel::AppRuntime& app) {
    reel::AppRuntime* platform = &app;
    classes.define("shell::Shell", [platform] { return std::make_shared<Shell>(*platform); });
    classes.define<lukkeknap_mc>("shell::lukkeknap_mc");
}

}  // namespace kidney
