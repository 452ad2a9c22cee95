// reel-tool: pack, check, inspect movie files. Each subcommand is a file of its own that
// registers itself (see commands.h); main only dispatches.

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/program_args.h"
#include "tools/reel_tool/commands.h"

namespace reel::tool {

namespace {

// The list is a static inside a function, so it is built on the first call. Registrations are
// static objects in several files and their order of construction across files is not fixed;
// whichever runs first finds a ready list.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}

// Matches the whole name, option included, and returns null when there is none. The pointer goes
// into the registry's vector, so it holds only until another command is registered.
const Command* findCommand(std::string_view name) {
    for (const Command& c : registry()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void printHelp(std::FILE* out) {
    std::fprintf(out, "usage: reel-tool COMMAND ARGS...\n");
    auto row = [out](const std::string& left, std::string_view meaning) {
        std::fprintf(out, "  %-36s %.*s\n", left.c_str(), static_cast<int>(meaning.size()),
                     meaning.data());
    };
    for (const Command& c : commands()) {
        row(std::string(c.name) + " " + std::string(c.usage), c.summary);
    }
    for (const ProgramOption& o : {kHelpOption, kVersionOption}) {
        row(std::string(o.flag), o.meaning);
    }
}

}  // namespace

// Keeps views, not copies, of the three texts: they must live as long as the program, as string
// literals do.
CommandRegistration::CommandRegistration(std::string_view name, std::string_view usage,
                                         std::string_view summary, CommandFunction run) {
    registry().push_back({name, usage, summary, run});
}

// Sorts a copy, so the registry keeps its order and pointers from findCommand keep their meaning.
std::vector<Command> commands() {
    std::vector<Command> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

int usageError(std::string_view name) {
    const Command* c = findCommand(name);
    std::fprintf(stderr, "usage: reel-tool %.*s %.*s\n", static_cast<int>(name.size()), name.data(),
                 c ? static_cast<int>(c->usage.size()) : 0, c ? c->usage.data() : "");
    return 2;
}

}  // namespace reel::tool

int main(int argc, char** argv) {
    using namespace reel::tool;
    Args args(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with exit code 0; a call without arguments gets the
    // same text on stderr and counts as a usage error, 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::fputs(reel::versionText("reel-tool").c_str(), stdout);
        return 0;
    }
    // A name with its option ("NAME --OPTION") before the plain name.
    if (args.size() >= 2 && args[1].starts_with("--")) {
        // `check --app DIR` finds "check --app" and passes on only DIR. `run --events M` finds no
        // "run --events", so it falls through to "run", which gets both words.
        if (const Command* c = findCommand(args[0] + " " + args[1])) {
            return c->run(Args(args.begin() + 2, args.end()));
        }
    }
    const Command* c = findCommand(args[0]);
    if (!c) {
        std::fprintf(stderr, "reel-tool: unknown command '%s'\n", args[0].c_str());
        printHelp(stderr);
        return 2;
    }
    return c->run(Args(args.begin() + 1, args.end()));
}
