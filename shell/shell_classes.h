#pragma once

namespace reel {
class AppRuntime;
class ClassRegistry;
}  // namespace reel

namespace kidney {

// Registers the shell movie's classes: its root timeline "shell::Shell", which keeps `app` for
// the platform's lifecycle (so `app` must outlive every shell made), and its close button.
void registerShellClasses(reel::ClassRegistry& classes, reel::AppRuntime& app);

}  // namespace kidney
