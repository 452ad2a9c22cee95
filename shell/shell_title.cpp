// Frame 2, the title screen: three information overlays, each opened by its own button and
// closed by `contentBtn` inside the overlays' text clip, and the start button to the menu.

#include "runtime/core/player.h"
#include "shell/shell.h"

namespace kidney {

namespace {
constexpr int kIntroEndFrame = 190;
constexpr int kAboutFrame = 2;
constexpr int kContentsFrame = 3;
constexpr int kGuideFrame = 4;
}  // namespace

std::vector<reel::PictureAhead> Shell::titlePictures(const reel::LoadedMoviePtr& shell) {
    // Frame 1 goes on to the title as the shell is placed, and the first tick's frame is the
    // first drawn: by then the clips the title placed have played on to their second frame
    // (the start button's pulse has begun). So the walk takes one tick more than the frames.
    return reel::firstFramePictures(shell, kTitleFrame + 1);
}

void Shell::titleScreen() {
    stop();
    if (reel::DisplayObject* b = object("m_om_btn")) {
        b->addTapHandler(this, &Shell::playScene2);
    }
    if (reel::DisplayObject* b = object("m_indhold_btn")) {
        b->addTapHandler(this, &Shell::playScene3);
    }
    if (reel::DisplayObject* b = object("m_bruger_btn")) {
        b->addTapHandler(this, &Shell::playScene4);
    }
    if (reel::DisplayObject* b = object("start_btn")) {
        b->addTapHandler(this, &Shell::startGame);
    }
}

void Shell::playScene2(const reel::TapEvent&) {
    openOverlay("omOverlay", kAboutFrame);
}

void Shell::playScene3(const reel::TapEvent&) {
    openOverlay("indholdOverlay", kContentsFrame);
}

void Shell::playScene4(const reel::TapEvent&) {
    openOverlay("brugerOverlay", kGuideFrame);
}

void Shell::openOverlay(const char* backdrop, int contentFrame) {
    closeIntroGx();
    setShown(backdrop, true);
    reel::Clip* content = clipNamed("content");
    if (!content) {
        return;
    }
    content->setVisible(true);
    content->gotoAndStop(contentFrame);
    if (reel::DisplayObject* close = content->childByName("contentBtn")) {
        close->addTapHandler(this, &Shell::killContent);
    }
}

void Shell::killContent(const reel::TapEvent&) {
    closeIntroGx();
}

void Shell::closeIntroGx() {
    setShown("omOverlay", false);
    setShown("indholdOverlay", false);
    setShown("brugerOverlay", false);
    reel::Clip* content = clipNamed("content");
    if (!content) {
        return;
    }
    content->setVisible(false);
    if (reel::DisplayObject* close = content->childByName("contentBtn")) {
        close->removeTapHandler(this, &Shell::killContent);
    }
}

void Shell::startGame(const reel::TapEvent&) {
    if (player()) {
        player()->stopAllSounds();
    }
    if (reel::Clip* intro = clipNamed("intro_lyd")) {
        intro->gotoAndStop(kIntroEndFrame);
    }
    if (reel::DisplayObject* b = object("m_om_btn")) {
        b->removeTapHandler(this, &Shell::playScene2);
    }
    if (reel::DisplayObject* b = object("m_indhold_btn")) {
        b->removeTapHandler(this, &Shell::playScene3);
    }
    if (reel::DisplayObject* b = object("m_bruger_btn")) {
        b->removeTapHandler(this, &Shell::playScene4);
    }
    gotoAndStop(kMenuFrame);
}

}  // namespace kidney
