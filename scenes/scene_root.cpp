/*
 * Hooks two frame scripts when the timeline is created: one turns the flags of its catalogue row
 * into arrow events, the other halts it on the row's own stop frame.
 */
#include "scenes/scene_root.h"

#include "scenes/scene_events.h"

namespace kidney {

namespace {
constexpr int kArrowFrame = 2;
constexpr char kOwnRightButton[] = "rightBtn";
}  // namespace

void SceneRoot::onCreate() {
    bindFrame(kArrowFrame, &SceneRoot::requestArrows);
    bindFrame(m_scene.rootStopFrame, &SceneRoot::rest);
}

void SceneRoot::requestArrows() {
    using namespace scene_events;
    dispatchEvent(m_scene.rightShown ? kRightArrowOn : kRightArrowOff);
    dispatchEvent(m_scene.leftShown ? kLeftArrowOn : kLeftArrowOff);
    // Only rows with this ending arm the button; if no child has that name, the step is skipped.
    if (m_scene.ending == SceneEnding::OwnRightButton) {
        if (reel::DisplayObject* button = childByName(kOwnRightButton)) {
            button->addTapHandler(this, &SceneRoot::rightClick);
        }
    }
}

void SceneRoot::rest() {
    stop();
}

void SceneRoot::rightClick(const reel::TapEvent&) {
    dispatchEvent(scene_events::kCloseSceneByRightClick);
}

}  // namespace kidney
