#pragma once

// The subcommands of reel-tool. Each command lives in its own file and registers itself with
// a static CommandRegistration, so adding one needs no edit anywhere else:
//
//   namespace {
//   int runFrob(const reel::tool::Args& args) { ... }
//   const reel::tool::CommandRegistration kFrob{"frob", "FILE", "frobs a movie", runFrob};
//   }
//
// A name may include a leading option ("NAME --OPTION"): `reel-tool NAME --OPTION ...` runs
// it, and plain `reel-tool NAME ...` runs "NAME".

#include <string>
#include <string_view>
#include <vector>

namespace reel::tool {

// The arguments after the command's name (after its option too, for a name with one).
using Args = std::vector<std::string>;

// Returns the exit code: 0 success, 1 the work failed (faults found), 2 usage error.
using CommandFunction = int (*)(const Args& args);

struct Command {
    std::string_view name;
    std::string_view usage;    // the arguments, as shown in the help
    std::string_view summary;  // one line
    CommandFunction run = nullptr;
};

class CommandRegistration {
  public:
    CommandRegistration(std::string_view name, std::string_view usage, std::string_view summary,
                        CommandFunction run);
};

// Every registered command, sorted by name.
std::vector<Command> commands();

// Prints "usage: reel-tool NAME USAGE" for one command to stderr; returns 2.
int usageError(std::string_view name);

}  // namespace reel::tool
