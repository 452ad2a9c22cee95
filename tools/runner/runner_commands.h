#pragma once

// The runner's commands as one table: each command's name, the arguments it takes, and its
// handler, in the order the commands are documented.

#include <string>
#include <string_view>
#include <vector>

namespace reel {

class HeadlessSession;
class WavRecorder;

// What a command works on.
struct RunContext {
    HeadlessSession& session;
    WavRecorder& recorder;  // the mix of every tick so far, when the script writes one
};

// A command's line after its name: the rest, trimmed, and its words.
struct CommandLine {
    std::string arg;
    std::vector<std::string> args;
};

// A handler's answer: empty, or the one line that refuses the command (the run ends, exit 2).
using CommandHandler = std::string (*)(RunContext&, const CommandLine&);

struct RunnerCommand {
    std::string_view name;
    std::string_view arguments;  // as the help shows them
    CommandHandler run;
};

const std::vector<RunnerCommand>& runnerCommands();
// The command called `name`, or null.
const RunnerCommand* findRunnerCommand(std::string_view name);

}  // namespace reel
