#pragma once

// The headless runner: starts a main movie without a window or sound device and reads
// commands one a line (tick, tap, tap-at, key, activate, deactivate, state, sounds,
// screenshot, wav). Shared by `kidney-run` and `reel-tool run`.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace reel {

class Player;
class AppRuntime;
class DisplayObject;

struct RunnerOptions {
    std::string architecture;  // empty: this machine's, as the app reports it
    std::filesystem::path packageDir = ".";
    std::string mainAddress;  // the main movie, inside the package
    int loadTicks = 1;
    std::string scriptFile;  // empty: standard input
    bool events = false;
};

// Registers the app's classes before the main movie starts.
using ClassSetup = std::function<void(Player&, AppRuntime&)>;

// Parses the runner's own flags from argv[first...]; on a fault returns false with `error`.
// Unknown arguments are left in `rest` for the caller.
bool parseRunnerArgs(int argc, char** argv, int first, RunnerOptions& options,
                     std::vector<std::string>& rest, std::string& error);

// Runs to the end of the script or until the app quits. Returns the exit code: 0 at the end
// or on quit, 1 when the main movie cannot start, 2 on an unreadable script or unknown command.
int runHeadless(const RunnerOptions& options, const ClassSetup& setup);

// Finds an object by PATH ("a.b.c"): each name after the first is a descendant of the one
// before with only unnamed objects between. Depth first, topmost child first; first match wins.
DisplayObject* findByPath(DisplayObject& root, const std::string& path, bool shownOnly);

// Formats a `state` line (without the leading "= PATH ").
std::string describeState(const DisplayObject& object);

}  // namespace reel
