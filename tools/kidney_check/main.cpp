// kidney-check [--content | --content-warn] [--arch TEXT] [--load-ticks N] PACKAGE: every movie of
// an app package against what the app's code expects of it, then, with an option and once that
// passes, the content as a child meets it (see content_check.h), played headless with the
// harness's options. One line per fault on standard output, naming the movie and the item; exit
// 1 when there is any, 2 on a usage error. --content-warn prints the content's faults without
// failing. The package build runs it after packing the movies.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_session.h"
#include "platform/program_args.h"
#include "shell/app_check.h"
#include "tools/kidney_check/content_check.h"

namespace {

const reel::ProgramUsage kUsage{
    "kidney-check",
    {"[--content | --content-warn] [--loose SCENE,...] [--arch TEXT] [--load-ticks N] PACKAGE"},
    "An app package (PACKAGE or --package DIR) against what the app's code expects.",
    {{"--content", "then play the app from it and check its content as a child meets it"},
     {"--content-warn", "the same, printing the content's faults without failing"},
     {"--loose SCENE,...", "with --content: print these scenes' faults without failing"},
     reel::kArchOption,
     {"--package DIR", "the package to check, instead of PACKAGE"},
     reel::kLoadTicksOption}};

int usage(const std::string& error = {}) {
    if (!error.empty()) {
        std::fprintf(stderr, "kidney-check: %s\n", error.c_str());
    }
    std::fputs(reel::usageLines(kUsage).c_str(), stderr);
    return 2;
}

void print(const std::vector<std::string>& lines, const char* prefix = "") {
    for (const std::string& line : lines) {
        std::printf("%s%s\n", prefix, line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    enum class Content { None, Fail, Warn } content = Content::None;
    reel::HeadlessOptions harness;
    std::vector<std::string> packages;
    std::vector<std::string> loose;  // scenes being laid out: their faults only warn
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::string error;
        const reel::ArgRead read = reel::readHarnessArg(argc, argv, i, harness, error);
        if (read == reel::ArgRead::Fault) {
            return usage(error);
        }
        if (read == reel::ArgRead::Read) {
            if (a == "--package") {
                packages.push_back(harness.packageDir.string());
            }
        } else if (a == "--loose" && i + 1 < argc) {
            for (std::string_view list = argv[++i]; !list.empty();) {
                const size_t comma = list.find(',');
                loose.emplace_back(list.substr(0, comma));
                list =
                    comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
            }
        } else if ((a == "--content" || a == "--content-warn") && content == Content::None) {
            content = a == "--content" ? Content::Fail : Content::Warn;
        } else if (a.starts_with("-")) {
            return usage("unknown argument '" + std::string(a) + "'");
        } else {
            packages.emplace_back(a);
        }
    }
    if (packages.size() != 1) {
        return usage();
    }
    const std::string& package = packages.front();
    harness.packageDir = package;
    const std::vector<std::string> faults = kidney::checkAppPackage(package);
    print(faults);
    if (!faults.empty()) {
        return 1;
    }
    if (content != Content::None) {
        const auto started = std::chrono::steady_clock::now();
        const std::vector<std::string> found = kidney::check::checkContent(harness);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (content == Content::Warn) {
            print(found, "content warning: ");
            std::printf("%s: ok; content: %zu faults, not failing (%.1f s)\n", package.c_str(),
                        found.size(), took);
            return 0;
        }
        std::vector<std::string> failing, warned;
        for (const std::string& line : found) {
            const bool warns = std::any_of(loose.begin(), loose.end(), [&](const std::string& s) {
                return line.starts_with(s + ": ");
            });
            (warns ? warned : failing).push_back(line);
        }
        print(warned, "content warning: ");
        print(failing);
        if (!failing.empty()) {
            return 1;
        }
        std::printf("%s: ok, content ok (%.1f s)%s\n", package.c_str(), took,
                    warned.empty() ? "" : ", but for the loose scenes' warnings");
        return 0;
    }
    std::printf("%s: ok\n", package.c_str());
    return 0;
}
