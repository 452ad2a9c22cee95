// kidney-check [--content | --content-warn] PACKAGE: every movie of an app package against what
// the app's code expects of it, then, with an option and once that passes, the content as a
// child meets it (see content_check.h). One line per fault on standard output, naming the
// movie and the item; exit 1 when there is any, 2 on a usage error. --content-warn prints the
// content's faults without failing. The package build runs it after packing the movies.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_check.h"
#include "tools/kidney_check/content_check.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: kidney-check [--content | --content-warn] PACKAGE\n");
    return 2;
}

void print(const std::vector<std::string>& lines, const char* prefix = "") {
    for (const std::string& line : lines) {
        std::printf("%s%s\n", prefix, line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    enum class Content { None, Fail, Warn } content = Content::None;
    if (!args.empty() && (args.front() == "--content" || args.front() == "--content-warn")) {
        content = args.front() == "--content" ? Content::Fail : Content::Warn;
        args.erase(args.begin());
    }
    if (args.size() != 1 || std::string_view(args.front()).starts_with("-")) {
        return usage();
    }
    const std::string& package = args.front();
    const std::vector<std::string> faults = kidney::checkAppPackage(package);
    print(faults);
    if (!faults.empty()) {
        return 1;
    }
    if (content != Content::None) {
        const auto started = std::chrono::steady_clock::now();
        const std::vector<std::string> found = kidney::check::checkContent(package);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (content == Content::Warn) {
            print(found, "content warning: ");
            std::printf("%s: ok; content: %zu faults, not failing (%.1f s)\n", package.c_str(),
                        found.size(), took);
            return 0;
        }
        print(found);
        if (!found.empty()) {
            return 1;
        }
        std::printf("%s: ok, content ok (%.1f s)\n", package.c_str(), took);
        return 0;
    }
    std::printf("%s: ok\n", package.c_str());
    return 0;
}
