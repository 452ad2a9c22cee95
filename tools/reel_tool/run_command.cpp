// reel-tool run MOVIE [--script FILE] [--events] [--arch TEXT] [--load-ticks N]: plays any
// movie file as the main movie with the headless runner's commands.

#include <filesystem>
#include <iostream>

#include "tools/reel_tool/commands.h"
#include "tools/runner/runner.h"

namespace {

int runMovie(const reel::tool::Args& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    reel::RunnerOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!reel::parseRunnerArgs(static_cast<int>(argv.size()), argv.data(), 0, options, rest,
                               error)) {
        std::cerr << error << '\n';
        return 2;
    }
    if (rest.size() != 1) {
        return reel::tool::usageError("run");
    }
    std::filesystem::path movie(rest.front());
    options.harness.packageDir = movie.has_parent_path() ? movie.parent_path() : ".";
    options.mainAddress = movie.filename().string();
    return reel::runHeadless(options, nullptr);
}

const reel::tool::CommandRegistration kRun{
    "run", "MOVIE [--script FILE] [--events] [--arch TEXT] [--load-ticks N]",
    "plays a movie headless, reading runner commands from FILE or standard input", runMovie};

}  // namespace
