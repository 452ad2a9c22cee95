// Frame 3, the topic menu: two taps open a topic (the first selects it and plays its preview, the
// second hands its first scene to the scene player); the info button leads to the title screen.
// Its set-up also prepares the scene player each time the menu is entered.

#include <algorithm>

#include "runtime/core/player.h"
#include "shell/shell.h"
#include "shell/topic_catalogue.h"

namespace kidney {

namespace {
constexpr uint32_t kTintColour = 0xFFFFFF;
constexpr double kSelectedAmount = 0.5;
constexpr int kNarrationStart = 2;
}  // namespace

void Shell::menuSetUp() {
    // endClick compares this count before and after going to the menu frame, to tell whether the
    // set-up ran or the shell already stood there.
    ++m_menuSetUps;
    stop();
    // Fresh slots drop any load still under way, so a scene of the previous topic cannot arrive
    // later.
    newLoadSlots();
    intro_lyd_active = true;
    setShown("noscene", false);
    setShown("darkBg", false);
    if (reel::DisplayObject* mascot = object("pello_figur")) {
        mascot->setTakesTaps(false);
    }
    // The first scene of a topic goes through slot 1, so false sends the next step to slot 2;
    // completeF2 then flips the switch after each step.
    loaderSwitch = false;

    const auto topics = topicCatalogue();
    mySceneArray.clear();
    myBtnArray.clear();
    // Scene lists, buttons and sounds share one index, the topic's place in the catalogue. A
    // button that is not placed still gets a null entry, so later topics keep their index.
    for (size_t i = 0; i < topics.size(); ++i) {
        mySceneArray.push_back(topicSceneList(i));
        reel::DisplayObject* button = object(topics[i].button);
        myBtnArray.push_back(button ? button->shared_from_this() : nullptr);
    }
    myPlaceHolderArray.clear();

    reel::Player* p = player();
    _hejIgen = p ? p->makeSound(*this, kGreetingSound) : nullptr;
    mySoundArray.assign(topics.size(), nullptr);
    for (size_t i = 0; i < topics.size() && p; ++i) {
        mySoundArray[i] = p->makeSound(*this, topics[i].previewSound);
    }

    if (reel::DisplayObject* b = object("rightBtn")) {
        b->addTapHandler(this, &Shell::endRight);
    }
    if (reel::DisplayObject* b = object("leftBtn")) {
        b->addTapHandler(this, &Shell::endLeft);
    }
    if (reel::DisplayObject* b = object("lukke")) {
        b->addTapHandler(this, &Shell::endClick);
    }
    setBtnListener();

    if (reel::Clip* lyd = clipNamed("lyd")) {
        // The narration counts as over once it reaches its second-to-last frame.
        if (lyd->totalFrames() > 1) {
            // For a narration of 100 frames the script sits on frame 99. Until it runs, btnClick
            // plays no preview.
            lyd->setFrameScript(lyd->totalFrames() - 1, [this] { intro_lyd_active = false; });
        }
        lyd->gotoAndPlay(kNarrationStart);
    }
    c = reel::ColorTransform::tint(kTintColour, kSelectedAmount);
    d = reel::ColorTransform::tint(kTintColour, 0);
}

void Shell::setBtnListener() {
    if (reel::DisplayObject* info = object("info_btn")) {
        info->addTapHandler(this, &Shell::infoFunc);
    }
    for (const Topic& topic : topicCatalogue()) {
        if (reel::DisplayObject* b = object(topic.button)) {
            b->addTapHandler(this, &Shell::btnClick);
        }
    }
}

void Shell::removeBtnListner() {
    if (reel::DisplayObject* info = object("info_btn")) {
        info->removeTapHandler(this, &Shell::infoFunc);
    }
    for (const Topic& topic : topicCatalogue()) {
        if (reel::DisplayObject* b = object(topic.button)) {
            b->removeTapHandler(this, &Shell::btnClick);
        }
    }
}

void Shell::btnClick(const reel::TapEvent& event) {
    reel::DisplayObject* tapped = event.currentTarget;
    reel::Player* p = player();
    if (!tapped || !p) {
        return;
    }
    p->trace("Chosen: " + tapped->name());
    // Null entries cannot match, because `tapped` is known to be non-null here.
    auto at = std::find_if(myBtnArray.begin(), myBtnArray.end(),
                           [tapped](const reel::DisplayObjectPtr& b) { return b.get() == tapped; });
    if (at == myBtnArray.end()) {
        return;
    }
    const size_t index = static_cast<size_t>(at - myBtnArray.begin());
    reel::DisplayObject* arrow = object("play_pil");

    // First tap on this button, or a change of selection: the topic is marked but not opened.
    if (myBtnStatus.lock().get() != tapped) {
        myBtnStatus = tapped->weak_from_this();
        tapped->setColorTransform(c);
        if (arrow) {
            arrow->setTakesTaps(false);
            // The arrow goes where the button is, in the coordinates of the arrow's parent.
            reel::Matrix toStage = tapped->stageMatrix();
            double x = 0, y = 0;
            toStage.apply(0, 0, x, y);
            reel::Matrix fromStage;
            // Without a parent, or when its matrix cannot be inverted, the stage coordinates are
            // used as they are.
            if (arrow->parent() && arrow->parent()->stageMatrix().invert(fromStage)) {
                fromStage.apply(x, y, x, y);
            }
            arrow->setPosition(x, y);
            arrow->setVisible(true);
        }
        for (const reel::DisplayObjectPtr& other : myBtnArray) {
            if (other && other.get() != tapped) {
                other->setColorTransform(d);
            }
        }
        // While the narration runs, the selection changes silently, so stopAllSounds does not cut
        // it off.
        if (!intro_lyd_active) {
            p->stopAllSounds();
            if (index < mySoundArray.size() && mySoundArray[index]) {
                mySoundArray[index]->play();
            }
        }
        return;
    }

    // Second tap on the selected button: from here on the topic is opened.
    setShown("pello_figur", true);
    intro_lyd_active = false;
    tapped->setColorTransform(d);
    if (arrow) {
        arrow->setVisible(false);
    }
    if (reel::Clip* lyd = clipNamed("lyd")) {
        lyd->stop();
    }
    // The topic and info buttons go deaf before the load starts, so no other topic can be opened
    // while it runs; endClick arms them again.
    removeBtnListner();
    myPlaceHolderArray =
        index < mySceneArray.size() ? mySceneArray[index] : std::vector<std::string>{};
    // Must be set before evaluateClick, which builds its request from it. An empty scene list
    // gives an empty address.
    _urlString = myPlaceHolderArray.empty() ? std::string() : myPlaceHolderArray.front();
    myUnderSceneArrayNum = 0;
    p->trace("Scene Array lenght: " + std::to_string(myPlaceHolderArray.size()));
    // Only starts the load. The shell stays on the menu frame until completeF moves it to the
    // player frame and places the scene.
    evaluateClick();
    if (reel::Clip* fader = clipNamed("fader")) {
        fader->play();
    }
    loaderSwitch = false;
    setShown("lukke", true);
}

void Shell::infoFunc(const reel::TapEvent&) {
    reel::Player* p = player();
    if (p) {
        p->trace("BACK");
        p->stopAllSounds();
    }
    // Has to come before the frame change: the buttons are looked up by name, and they are placed
    // on the menu frame only.
    removeBtnListner();
    gotoAndStop(kTitleFrame);
}

}  // namespace kidney
