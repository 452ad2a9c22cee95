#pragma once

// The listener set: the shell's seven handlers of the scene events, registered on the root
// timeline of every scene it places. `Listener` is the shell's class; its handlers take the event
// and read nothing from it.

#include "runtime/display/display_object.h"
#include "scenes/scene_events.h"

namespace kidney {

template <class Listener>
void addSceneListeners(reel::DisplayObject& sceneRoot, Listener* listener) {
    using namespace scene_events;
    sceneRoot.addEventListener(kCloseSceneByClick, listener, &Listener::endClick);
    sceneRoot.addEventListener(kCloseSceneByFinish, listener, &Listener::endFinish);
    sceneRoot.addEventListener(kCloseSceneByRightClick, listener, &Listener::endRight);
    sceneRoot.addEventListener(kRightArrowOn, listener, &Listener::showRightArrow);
    sceneRoot.addEventListener(kLeftArrowOn, listener, &Listener::showLeftArrow);
    sceneRoot.addEventListener(kRightArrowOff, listener, &Listener::hideRightArrow);
    sceneRoot.addEventListener(kLeftArrowOff, listener, &Listener::hideLeftArrow);
}

// Takes away the handlers of the three close requests; the arrow requests stay heard.
template <class Listener>
void removeCloseListeners(reel::DisplayObject& sceneRoot, Listener* listener) {
    using namespace scene_events;
    sceneRoot.removeEventListener(kCloseSceneByClick, listener, &Listener::endClick);
    sceneRoot.removeEventListener(kCloseSceneByFinish, listener, &Listener::endFinish);
    sceneRoot.removeEventListener(kCloseSceneByRightClick, listener, &Listener::endRight);
}

}  // namespace kidney
