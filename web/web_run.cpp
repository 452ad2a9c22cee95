// The runner in the page: kidney-run's commands and output lines, on its deterministic clock,
// driven from JavaScript (Module.runScript in web_run.js). The page puts the package in the
// module's file system and has its pictures decoded first, so that every load is there when
// due and hit testing sees what the native runner sees.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/player.h"
#include "runtime/movie/movie_reader.h"
#include "runtime/svg/svg_document.h"
#include "shell/app_classes.h"
#include "tools/runner/runner.h"

namespace {

// Where web_run.js puts the package, the script and the arguments.
constexpr const char* kPackageDir = "/package";
constexpr const char* kScriptFile = "/tmp/kidney-run.script";
constexpr const char* kArgumentsFile = "/tmp/kidney-run.arguments";

std::vector<reel::SvgDocumentPtr>& heldPictures() {
    static std::vector<reel::SvgDocumentPtr> held;
    return held;
}

}  // namespace

extern "C" {

// Parses every picture of the movie files in the package, and keeps them until
// kidney_web_release_pictures: the browser decodes each picture once for all that hold its text,
// so the runs that follow find them decoded. Returns how many pictures it holds.
EMSCRIPTEN_KEEPALIVE int kidney_web_hold_pictures() {
    std::vector<reel::SvgDocumentPtr> held;  // the old ones kept until then: nothing decodes twice
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kPackageDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".reel") {
            continue;
        }
        reel::ReadResult read = reel::readMovieFile(it->path(), it->path().string());
        if (!read.ok()) {
            continue;
        }
        for (const reel::Symbol& symbol : read.movie->symbols) {
            auto asset = read.movie->assets.find(symbol.asset);
            if (symbol.kind != reel::SymbolKind::Picture || asset == read.movie->assets.end() ||
                !asset->second) {
                continue;
            }
            if (auto parsed = reel::SvgDocument::parse(*asset->second); parsed.document) {
                held.push_back(parsed.document);
            }
        }
    }
    heldPictures().swap(held);
    return static_cast<int>(heldPictures().size());
}

EMSCRIPTEN_KEEPALIVE void kidney_web_release_pictures() {
    heldPictures().clear();
}

// kidney-run with the arguments in kArgumentsFile (one a line) on the script in kScriptFile,
// the package in kPackageDir unless the arguments say otherwise. Returns its exit code.
EMSCRIPTEN_KEEPALIVE int kidney_web_run_script() {
    std::vector<std::string> arguments{"kidney-run"};
    std::ifstream in(kArgumentsFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            arguments.push_back(line);
        }
    }
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    reel::RunnerOptions options;
    options.harness.packageDir = kPackageDir;
    options.mainAddress = "shell.reel";
    std::vector<std::string> rest;
    std::string error;
    int code = 2;
    if (!reel::parseRunnerArgs(static_cast<int>(argv.size()), argv.data(), 1, options, rest,
                               error)) {
        std::cerr << "kidney-run: " << error << std::endl;
    } else if (!rest.empty()) {
        std::cerr << "kidney-run: unknown argument '" << rest.front() << "'" << std::endl;
    } else {
        options.scriptFile = kScriptFile;
        code = reel::runHeadless(options, [](reel::Player& player, reel::AppRuntime& app) {
            kidney::registerAppClasses(player.classes(), app);
        });
    }
    std::cout.flush();
    std::fflush(stdout);
    return code;
}
}
