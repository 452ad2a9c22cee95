#pragma once

// What the web app plays, said by the program's main() before the page starts it (see
// web_exports.cpp for the functions the page calls).

#include <functional>
#include <string>

namespace reel {

class AppRuntime;
class Player;

struct WebAppSetup {
    // The main movie, inside the package.
    std::string mainMovie;
    // The main movie's frame from which the app's first screen is on view: the page notes its
    // first drawing.
    int firstScreenFrame = 1;
    // Registers the app's classes before the main movie starts.
    std::function<void(Player&, AppRuntime&)> registerClasses;
};

void setWebAppSetup(WebAppSetup setup);

}  // namespace reel
