// Frame 4, the scene player: loads the open topic's scenes one at a time into two load slots by
// turns, places each in its container, reacts to the scenes' events, the arrows and the close
// button, and closes the topic back to the menu.

#include "runtime/core/player.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_listeners.h"
#include "shell/shell.h"

namespace kidney {

void Shell::newLoadSlots() {
    // Dropping a slot drops its load under way: that completion never arrives.
    if (reel::Player* p = player()) {
        _loader = p->newLoadSlot();
        _loader2 = p->newLoadSlot();
    }
}

std::string Shell::request(const std::string& address) const {
    // A query of its own for every request: no two requests for one scene share an address.
    const int64_t ms = player() ? player()->millisecondsSinceStart() : 0;
    return address + "?nf=" + std::to_string(ms);
}

void Shell::evaluateClick() {
    setShown("darkBg", true);
    reel::Player* p = player();
    if (!p || !_loader) {
        return;
    }
    p->stopAllSounds();
    const std::string address = request(_urlString);
    writeTrace("The request: " + address);
    _loader->load(address, [this] { completeF(); });
}

void Shell::evaluateClick2() {
    setShown("darkBg", true);
    reel::Player* p = player();
    if (!p) {
        return;
    }
    p->stopAllSounds();
    const reel::LoadSlotPtr& slot = loaderSwitch ? _loader : _loader2;
    if (slot) {
        slot->load(
            request(loaderSwitch ? _urlString : _urlString2), [this] { completeF2(); },
            [this] { stepLoadFailed(); });
    }
}

void Shell::placeScene(int slot) {
    reel::ClipPtr& scene = slot == 1 ? m_scene1 : m_scene2;
    const reel::LoadSlotPtr& loader = slot == 1 ? _loader : _loader2;
    const std::string& address = slot == 1 ? _urlString : _urlString2;
    scene = loader ? loader->content() : nullptr;
    if (!scene) {
        return;
    }
    const SceneInfo* info = sceneAtAddress(address);
    const char* containerName = slot == 1 ? "target" : "target2";
    if (info && info->container == SceneContainer::TargetTaske) {
        containerName = "target_taske";
    }
    if (reel::Container* box = containerNamed(containerName)) {
        box->addChild(scene);
    }
    setShown("darkBg", true);
    scene->setPosition(0, 0);
    addSceneListeners(*scene, this);
    m_heardScene = scene;
}

void Shell::completeF() {
    gotoAndStop(kPlayerFrame);
    writeTrace("_urlString:   " + _urlString);
    placeScene(1);
    myBtnStatus.reset();
}

void Shell::completeF2() {
    const bool slot1 = loaderSwitch;
    placeScene(slot1 ? 1 : 2);
    if (reel::Container* other = containerNamed(slot1 ? "target2" : "target")) {
        other->removeAllChildren();
    }
    loaderSwitch = !slot1;
    // The scenes left behind are gone, or stay frozen where the container is not emptied.
    m_deafScenes.clear();
    m_sceneBeingLeft.reset();
}

void Shell::stepLoadFailed() {
    giveBackSceneBeingLeft();
}

void Shell::giveBackSceneBeingLeft() {
    // No scene is coming: the one being left stays on view, frozen, and is the child's again, so
    // that its own buttons and events work as before the step.
    for (const auto& weak : m_deafScenes) {
        if (reel::DisplayObjectPtr scene = weak.lock()) {
            scene->setChildrenTakeTaps(true);
        }
    }
    m_deafScenes.clear();
    if (m_heardScene.expired()) {
        m_heardScene = m_sceneBeingLeft;
    }
    m_sceneBeingLeft.reset();
}

void Shell::deafenScenesOnView() {
    // Taps on a scene being left would play its clips and sounds under the frozen picture; the
    // scene root takes them instead, and nothing handles them there. The arrows and the close
    // button are the shell's own and still take theirs.
    for (const char* name : {"target", "target2", "target_taske"}) {
        reel::Container* box = containerNamed(name);
        if (!box) {
            continue;
        }
        for (const reel::DisplayObjectPtr& scene : box->children()) {
            if (scene->childrenTakeTaps()) {
                scene->setChildrenTakeTaps(false);
                m_deafScenes.push_back(scene);
            }
        }
    }
}

bool Shell::frozen(const reel::DisplayObject& scene) const {
    for (const auto& weak : m_frozenScenes) {
        if (weak.lock().get() == &scene) {
            return true;
        }
    }
    return false;
}

void Shell::stopSlotScenes() {
    std::erase_if(m_frozenScenes, [](const auto& weak) { return weak.expired(); });
    for (const reel::ClipPtr& scene : {m_scene1, m_scene2}) {
        if (scene) {
            scene->stopAllClips();
            if (!frozen(*scene)) {
                m_frozenScenes.push_back(scene);
            }
        }
    }
}

void Shell::stepAway() {
    // The scene being left still shows until the next one is placed; it asks nothing more.
    m_heardScene.reset();
}

bool Shell::heard(const reel::Event& event) const {
    return event.target && event.target == m_heardScene.lock().get();
}

void Shell::removeListeners() {
    if (m_scene1) {
        removeCloseListeners(*m_scene1, this);
    }
}

void Shell::closeFunction() {
    stepAway();
    removeListeners();
    openNewScene();
}

void Shell::closeFunction2() {
    if (reel::DisplayObjectPtr onView = m_heardScene.lock()) {
        m_sceneBeingLeft = onView;
    }
    stepAway();
    stopSlotScenes();
    deafenScenesOnView();
    openNewScene2();
}

void Shell::openNewScene() {
    writeTrace("UnderScene number: " + std::to_string(myUnderSceneArrayNum));
    if (myUnderSceneArrayNum < 0 ||
        static_cast<size_t>(myUnderSceneArrayNum) >= myPlaceHolderArray.size()) {
        noScene();
        return;
    }
    _urlString = myPlaceHolderArray[static_cast<size_t>(myUnderSceneArrayNum)];
    writeTrace("THE URL STRING: " + _urlString);
    evaluateClick();
}

void Shell::openNewScene2() {
    if (myUnderSceneArrayNum < 0 ||
        static_cast<size_t>(myUnderSceneArrayNum) >= myPlaceHolderArray.size()) {
        noScene();
        // Unless an earlier step's load is still on its way, no scene comes.
        const reel::LoadSlotPtr& slot = loaderSwitch ? _loader : _loader2;
        if (!slot || !slot->loading()) {
            giveBackSceneBeingLeft();
        }
        return;
    }
    (loaderSwitch ? _urlString : _urlString2) =
        myPlaceHolderArray[static_cast<size_t>(myUnderSceneArrayNum)];
    evaluateClick2();
}

void Shell::noScene() {
    setShown("noscene", true);
    writeTrace("no scene");
}

void Shell::endRight() {
    if (reel::Clip* arrow = clipNamed("rightBtn")) {
        arrow->play();
    }
    ++myUnderSceneArrayNum;
    closeFunction2();
    writeTrace("RIGHT");
}

void Shell::endRight(const reel::TapEvent&) {
    endRight();
}

void Shell::endRight(const reel::Event& event) {
    if (heard(event)) {
        endRight();
    }
}

void Shell::endLeft() {
    if (reel::Clip* arrow = clipNamed("leftBtn")) {
        arrow->play();
    }
    --myUnderSceneArrayNum;
    closeFunction2();
    writeTrace("LEFT");
}

void Shell::endLeft(const reel::TapEvent&) {
    endLeft();
}

void Shell::endFinish(const reel::Event& event) {
    if (!heard(event)) {
        return;
    }
    if (myUnderSceneArrayNum == 0) {
        writeTrace("Auto skift ON");
        myUnderSceneArrayNum = 1;
        closeFunction();
        return;
    }
    writeTrace("Auto skift OFF");
    if (_hejIgen) {
        _hejIgen->play();
    }
}

void Shell::endClick() {
    setShown("pello_figur", false);
    const uint64_t setUps = m_menuSetUps;
    gotoAndStop(kMenuFrame);
    if (m_menuSetUps == setUps) {
        // Closed while the first scene was still loading: the shell stood on the menu already and
        // no set-up ran, so the slots are dropped here; that load must never place its scene.
        newLoadSlots();
    }
    stepAway();
    if (reel::Clip* lyd = clipNamed("lyd")) {
        lyd->stop();
    }
    if (player()) {
        player()->stopAllSounds();
    }
    intro_lyd_active = false;
    writeTrace("End_by_click");
    removeListeners();
    stopSlotScenes();
    if (reel::Container* box = containerNamed("target")) {
        writeTrace("target num children: " + std::to_string(box->numChildren()));
        box->removeAllChildren();
    } else {
        writeTrace("Removing the slot-1 scene from target failed");
    }
    if (reel::Container* box = containerNamed("target2")) {
        writeTrace("target2 num children: " + std::to_string(box->numChildren()));
        box->removeAllChildren();
    } else {
        writeTrace("Removing the slot-2 scene from target2 failed");
    }
    if (reel::Container* box = containerNamed("target_taske")) {
        box->removeAllChildren();
    }
    setShown("darkBg", false);
    // No arrow on the menu: the last scene's arrows would show and react there.
    setShown("rightBtn", false);
    setShown("leftBtn", false);
    setBtnListener();
    setShown("lukke", false);
    // Closed scenes are let go: the menu holds nothing of the topic.
    m_scene1.reset();
    m_scene2.reset();
    m_deafScenes.clear();
    m_sceneBeingLeft.reset();
    m_frozenScenes.clear();
    if (_hejIgen) {
        _hejIgen->play();
    }
}

void Shell::endClick(const reel::TapEvent&) {
    endClick();
}

void Shell::endClick(const reel::Event& event) {
    if (heard(event)) {
        endClick();
    }
}

void Shell::showRightArrow(const reel::Event& event) {
    setArrowShown(event, "rightBtn", true, "RIGHT SHOW!");
}

void Shell::showLeftArrow(const reel::Event& event) {
    setArrowShown(event, "leftBtn", true, "LEFT SHOW!");
}

void Shell::hideRightArrow(const reel::Event& event) {
    setArrowShown(event, "rightBtn", false, "RIGHT HIDE!");
}

void Shell::hideLeftArrow(const reel::Event& event) {
    setArrowShown(event, "leftBtn", false, "LEFT HIDE!");
}

void Shell::setArrowShown(const reel::Event& event, const char* arrowName, bool shown,
                          const char* traceLine) {
    if (!heard(event)) {
        return;
    }
    if (reel::DisplayObject* arrow = object(arrowName)) {
        arrow->setVisible(shown);
        writeTrace(traceLine);
    }
}

}  // namespace kidney
