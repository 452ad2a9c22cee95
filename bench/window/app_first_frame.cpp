// kidney-app as it starts, ended as soon as its first title frame has been shown (nothing is
// torn down: the process just ends): start-up timed as a whole process, to hold against
// bare_window on the same display.
//
//   app_first_frame PACKAGE [--windowed WxH]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/kidney_app.h"
#include "platform/program_args.h"
#include "shell/shell.h"

namespace {

const reel::ProgramUsage kUsage{
    "app_first_frame",
    {"PACKAGE [--windowed WxH]"},
    "kidney-app started from PACKAGE and ended once its first title frame is shown.",
    {{"--windowed WxH", "a window of W x H pixels instead of full screen"}}};

}  // namespace

int main(int argc, char** argv) {
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    if (argc != 2 && argc != 4) {
        std::fputs(reel::usageLines(kUsage).c_str(), stderr);
        return 2;
    }
    kidney::AppOptions options;
    options.packageDir = argv[1];
    if (argc == 4 && std::sscanf(argv[3], "%dx%d", &options.backend.window.width,
                                 &options.backend.window.height) != 2) {
        return 2;
    }
    kidney::KidneyApp app(std::move(options));
    if (kidney::StartResult started = app.start();
        started.fault != kidney::StartResult::Fault::None) {
        std::fprintf(stderr, "app_first_frame: %s\n", started.message.c_str());
        return 1;
    }
    app.backend().setShownObserver([&app] {
        reel::ClipPtr shell = app.player().mainRoot();
        if (shell && shell->currentFrame() >= kidney::Shell::kTitleFrame) {
            std::_Exit(0);
        }
    });
    app.run();
    return 0;
}
