// kidney-run [--arch TEXT] [--package DIR] [--load-ticks N] [--script FILE] [--events]: the app
// headless, as kidney-app starts it but without a window or sound device, driven by the
// runner's commands from FILE or standard input. The package defaults to the `package` folder
// next to this program (the build tree's), else the installed one (../share/kidney-app/package
// from the program, as the Debian package lays it out).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/program_args.h"
#include "platform/program_folder.h"
#include "runtime/core/player.h"
#include "shell/app_classes.h"
#include "tools/runner/runner.h"

namespace {

const reel::ProgramUsage kUsage{
    "kidney-run",
    {"[--arch TEXT] [--package DIR] [--load-ticks N] [--script FILE] [--events]"},
    "The app headless, driven by runner commands from FILE or standard input.",
    {reel::kArchOption,
     {"--package DIR", "the app package (default: next to the program, or the installed one)"},
     reel::kLoadTicksOption,
     {"--script FILE", "read the commands from FILE instead of standard input"},
     {"--events", "also print the frames, loads, sounds and the quit as '# ...' lines"}}};

}  // namespace

int main(int argc, char** argv) {
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    reel::RunnerOptions options;
    const std::filesystem::path here = reel::programFolder(argc > 0 ? argv[0] : "kidney-run");
    options.harness.packageDir = here / "package";
    const std::filesystem::path installed = here / ".." / "share" / "kidney-app" / "package";
    std::error_code e;
    if (!std::filesystem::exists(options.harness.packageDir / "shell.reel", e) &&
        std::filesystem::exists(installed / "shell.reel", e)) {
        options.harness.packageDir = installed.lexically_normal();
    }
    options.mainAddress = "shell.reel";
    std::vector<std::string> rest;
    std::string error;
    if (!reel::parseRunnerArgs(argc, argv, 1, options, rest, error)) {
        std::cerr << "kidney-run: " << error << '\n';
        return 2;
    }
    if (!rest.empty()) {
        std::cerr << "kidney-run: unknown argument '" << rest.front() << "'\n"
                  << reel::usageLines(kUsage);
        return 2;
    }
    return reel::runHeadless(options, [](reel::Player& player, reel::AppRuntime& app) {
        kidney::registerAppClasses(player.classes(), app);
    });
}
