// Frame 1: the app-wide settings, the lifecycle handlers of "ARM" devices, the one-time loading
// check and the hand-over to the title screen.

#include "platform/app_runtime.h"
#include "runtime/core/player.h"
#include "shell/shell.h"

namespace kidney {

namespace {
constexpr char kLifecycleArchitecture[] = "ARM";
}

void Shell::onCreate() {
    bindFrame(kStartFrame, &Shell::startUp);
    bindFrame(kTitleFrame, &Shell::titleScreen);
    bindFrame(kMenuFrame, &Shell::menuSetUp);
    bindFrame(kPlayerFrame, &Shell::playerScreen);
}

void Shell::startUp() {
    if (m_app.processorArchitecture() == kLifecycleArchitecture) {
        m_app.onActivate(this, &Shell::handleActivate);
        m_app.onDeactivate(this, &Shell::handleDeactivate);
        m_app.onKey(this, &Shell::handleKeys);
    }
    m_app.setKeepAwake(true);
    m_app.setFullScreen(true);
    stop();
    if (player()) {
        player()->addTickHandler(this, &Shell::loading);
    }
    gotoAndPlay(kTitleFrame);
}

void Shell::handleActivate() {
    m_app.setKeepAwake(true);
}

void Shell::handleDeactivate() {
    m_app.quit();
}

void Shell::handleKeys(int keyCode) {
    if (keyCode == m_app.backKeyCode()) {
        m_app.quit();
    }
}

void Shell::loading() {
    reel::Player* p = player();
    if (!p || p->mainBytesLoaded() != p->mainBytesTotal()) {
        return;
    }
    p->removeTickHandler(this, &Shell::loading);
    // The launch waits on the title screen for its start button. Resumed playback there would
    // run on into the menu by itself, and on the menu into the scene player without a scene, so
    // the check resumes only a shell still short of the title screen.
    if (currentFrame() < kTitleFrame) {
        play();
    }
}

void Shell::setShown(const char* name, bool shown) {
    if (reel::DisplayObject* o = object(name)) {
        o->setVisible(shown);
    }
}

void Shell::writeTrace(const std::string& line) const {
    if (player()) {
        player()->trace(line);
    }
}

void Shell::playerScreen() {
    stop();
}

}  // namespace kidney
