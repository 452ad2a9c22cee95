// reel-tool check --app PACKAGE: every movie of an app package against what the app's code
// expects of it. One line per fault, naming the movie and the item; exit 1 when there is any.

#include <cstdio>
#include <string>
#include <vector>

#include "shell/app_check.h"
#include "tools/reel_tool/commands.h"

namespace {

int runAppCheck(const reel::tool::Args& args) {
    if (args.size() != 1) {
        return reel::tool::usageError("check --app");
    }
    const std::vector<std::string> faults = kidney::checkAppPackage(args.front());
    for (const std::string& line : faults) {
        std::printf("%s\n", line.c_str());
    }
    if (!faults.empty()) {
        return 1;
    }
    std::printf("%s: ok\n", args.front().c_str());
    return 0;
}

const reel::tool::CommandRegistration kAppCheck{
    "check --app", "PACKAGE", "checks an app package against what the app's code expects",
    runAppCheck};

}  // namespace
