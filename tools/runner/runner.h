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

#include "platform/headless/headless_session.h"
#include "tools/runner/stage_query.h"

namespace reel {

class Player;
class AppRuntime;
class DisplayObject;

struct RunnerOptions {
    HeadlessOptions harness;  // architecture, package and load ticks (loads run on threads)
    std::string mainAddress;  // the main movie, inside the package
    std::string scriptFile;   // empty: standard input
    bool events = false;
};

// Registers the app's classes before the main movie starts.
using ClassSetup = std::function<void(Player&, AppRuntime&)>;

// Parses the runner's own flags from argv[first...] (the harness's, see readHarnessArg, and
// --script FILE, --events); on a fault returns false with `error`. Unknown arguments are left
// in `rest` for the caller.
bool parseRunnerArgs(int argc, char** argv, int first, RunnerOptions& options,
                     std::vector<std::string>& rest, std::string& error);

// Runs to the end of the script or until the app quits. Returns the exit code: 0 at the end
// or on quit, 1 when the main movie cannot start, 2 on an unreadable script or unknown command.
int runHeadless(const RunnerOptions& options, const ClassSetup& setup);

}  // namespace reel
