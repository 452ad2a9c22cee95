#include "scenes/fixed_stop_clips.h"

#include "runtime/core/player.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_events.h"

namespace kidney {

namespace {

// Scene events go to the root timeline of the clip's own movie; a clip dispatching on itself
// would be heard by nobody.
void askForNextScene(const reel::Clip& clip) {
    if (reel::ClipPtr root = clip.movieRoot()) {
        root->dispatchEvent(scene_events::kCloseSceneByRightClick);
    }
}

}  // namespace

void lyd_37::onCreate() {
    bindFrame(fixedStopClip("hdialyse1", "lyd_37").frame, &lyd_37::handOver);
}

void lyd_37::handOver() {
    stop();
    askForNextScene(*this);
}

void lyd_79::onCreate() {
    bindFrame(fixedStopClip("hdialyse2", "lyd_79").frame, &lyd_79::handOver);
}

void lyd_79::handOver() {
    stop();
    askForNextScene(*this);
    if (player()) {
        player()->trace("RIGHT");
    }
}

void film_p_dialyse1_1::onCreate() {
    bindFrame(fixedStopClip("p_dialyse1", "film_p_dialyse1_1").frame, &film_p_dialyse1_1::handOver);
}

void film_p_dialyse1_1::handOver() {
    askForNextScene(*this);
    stop();
}

void film_haemo1_1::onCreate() {
    bindFrame(fixedStopClip("hdialyse1", "film_haemo1_1").frame, &film_haemo1_1::rest);
}

void film_haemo1_1::rest() {
    stop();
}

}  // namespace kidney
