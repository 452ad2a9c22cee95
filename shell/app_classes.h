#pragma once

namespace reel {
class AppRuntime;
class ClassRegistry;
}  // namespace reel

namespace kidney {

// Registers every class of the app: the shell's, the scenes' root timelines and film clips, the
// hotspot scenes' and the activity pages'. `app` must outlive the player the classes serve.
void registerAppClasses(reel::ClassRegistry& classes, reel::AppRuntime& app);

}  // namespace kidney
