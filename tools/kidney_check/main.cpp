// kidney-check PACKAGE: every movie of an app package against what the app's code expects of
// it. One line per fault on standard output, naming the movie and the item; exit 1 when there
// is any, 2 on a usage error. The package build runs it after packing the movies.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_check.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: kidney-check PACKAGE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() != 1 || std::string_view(args.front()).starts_with("-")) {
        return usage();
    }
    const std::string& package = args.front();
    const std::vector<std::string> faults = kidney::checkAppPackage(package);
    for (const std::string& line : faults) {
        std::printf("%s\n", line.c_str());
    }
    if (!faults.empty()) {
        return 1;
    }
    std::printf("%s: ok\n", package.c_str());
    return 0;
}
