// kidney.wasm: the learning app in the browser. The page (web/app.js) starts it once the module
// has loaded; main() only says what it plays.

#include "platform/web/web_app.h"
#include "runtime/core/player.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

int main() {
    reel::WebAppSetup setup;
    setup.mainMovie = "shell.reel";
    setup.firstScreenFrame = kidney::Shell::kTitleFrame;
    setup.registerClasses = [](reel::Player& player, reel::AppRuntime& runtime) {
        kidney::registerAppClasses(player.classes(), runtime);
    };
    reel::setWebAppSetup(std::move(setup));
    return 0;
}
