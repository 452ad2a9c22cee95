/*
 * Lets one question clip play at a time by resetting all four before starting the tapped one. The
 * clips end by themselves: at its end frame a clip jumps back to its rest frame, the one that also
 * carries the script that silences the player. The print button loops back to its first frame in
 * the same way.
 */
#include "activities/question_clips_page.h"

#include <string>

#include "runtime/core/player.h"

namespace kidney {

namespace {
void stopEverySound(reel::Clip& clip) {
    if (reel::Player* player = clip.player()) {
        player->stopAllSounds();
    }
}
}  // namespace

void film_lunge_sp_1::onCreate() {
    bindFrame(1, &film_lunge_sp_1::setUp);
}

reel::Clip* film_lunge_sp_1::question(int number) const {
    return child<reel::Clip>("sp" + std::to_string(number));
}

void film_lunge_sp_1::setUp() {
    using Self = film_lunge_sp_1;
    void (Self::*handlers[])(const reel::TapEvent&) = {&Self::sp1Click, &Self::sp2Click,
                                                       &Self::sp3Click, &Self::sp4Click};
    for (int n = 1; n <= kQuestions; ++n) {
        if (reel::Clip* clip = question(n)) {
            // Holds the clip until its button is tapped.
            clip->stop();
        }
        if (DisplayObject* button = childByName("sp" + std::to_string(n) + "_knap")) {
            // Button n takes handlers[n - 1], so the table needs kQuestions entries in button
            // order.
            button->addTapHandler(this, handlers[n - 1]);
        }
    }
}

void film_lunge_sp_1::stopAllSounds() {
    for (int n = 1; n <= kQuestions; ++n) {
        if (reel::Clip* clip = question(n)) {
            clip->gotoAndStop(1);
        }
    }
    stopEverySound(*this);
}

void film_lunge_sp_1::sp1Click(const reel::TapEvent&) {
    playQuestion(1);
}
void film_lunge_sp_1::sp2Click(const reel::TapEvent&) {
    playQuestion(2);
}
void film_lunge_sp_1::sp3Click(const reel::TapEvent&) {
    playQuestion(3);
}
void film_lunge_sp_1::sp4Click(const reel::TapEvent&) {
    playQuestion(4);
}

void film_lunge_sp_1::playQuestion(int number) {
    // Has to come first: it also rewinds the tapped clip, so a later reset would stop what play()
    // had just started.
    stopAllSounds();
    reel::Clip* clip = question(number);
    if (!clip) {
        return;
    }
    clip->play();
    if (DisplayObject* glow = clip->childByName("glow")) {
        glow->setVisible(false);
    }
}

void sp_knap_mc::onCreate() {
    bindFrame(kRestFrame, &sp_knap_mc::silence);
    bindFrame(m_endFrame, &sp_knap_mc::finish);
}

void sp_knap_mc::silence() {
    stopEverySound(*this);
}

void sp_knap_mc::finish() {
    gotoAndStop(kRestFrame);
}

void printknap_12::onCreate() {
    bindFrame(1, &printknap_12::rest);
    bindFrame(kLastFrame, &printknap_12::back);
}

void printknap_12::rest() {
    stopEverySound(*this);
    stop();
}

void printknap_12::back() {
    gotoAndStop(1);
}

}  // namespace kidney
