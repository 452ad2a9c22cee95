/*
 * Wires four buttons to two independent two-state controls, with no state fields of its own: what
 * is visible tells which state each is in. Each tap handler hides the button just tapped and shows
 * its counterpart, so the next tap goes the other way. Names the movie lacks are skipped, so a
 * missing object disables just its own part.
 */
#include "hotspot/night_machine_clip.h"

namespace kidney {

void NightMachineClip::setUpOwnControls() {
    if (auto* on = childByName("knap_on")) {
        on->addTapHandler(this, &NightMachineClip::klik2);
    }
    if (auto* off = childByName("knap_off")) {
        off->addTapHandler(this, &NightMachineClip::klik3);
    }
    if (auto* first = childByName("fimme_knap1")) {
        first->addTapHandler(this, &NightMachineClip::fimmeSnork1);
    }
    if (auto* second = childByName("fimme_knap2")) {
        second->addTapHandler(this, &NightMachineClip::fimmeSnork2);
    }
    show("knap_off", true);
}

void NightMachineClip::show(const char* name, bool shown) {
    if (auto* object = childByName(name)) {
        object->setVisible(shown);
    }
}

reel::Clip* NightMachineClip::clipNamed(const char* name) {
    return child<reel::Clip>(name);
}

void NightMachineClip::klik2(const reel::TapEvent&) {
    show("sluk", false);
    show("knap_on", false);
    show("knap_off", true);
    // play() carries on from the clip's current frame, with no jump to a set one, in both lamp
    // handlers.
    if (auto* lamp = clipNamed("lampe_klip")) {
        lamp->play();
    }
    // klik3 does not bring the glow back, so these handlers leave it hidden after the first tap
    // here.
    auto* glow = childByName("lampe_glow");
    if (glow && glow->visible()) {
        glow->setVisible(false);
    }
}

void NightMachineClip::klik3(const reel::TapEvent&) {
    show("sluk", true);
    show("knap_off", false);
    show("knap_on", true);
    if (auto* lamp = clipNamed("lampe_klip")) {
        lamp->play();
    }
}

void NightMachineClip::fimmeSnork1(const reel::TapEvent&) {
    show("fimme_glow", false);
    show("fimme2", false);
    show("fimme_knap1", false);
    show("fimme_knap2", true);
    show("fimme1", true);
    // The outgoing clip is rewound and held on frame 1, so it does not keep running unseen.
    if (auto* second = clipNamed("fimme2")) {
        second->gotoAndStop(1);
    }
    if (auto* first = clipNamed("fimme1")) {
        first->gotoAndPlay(2);
    }
}

void NightMachineClip::fimmeSnork2(const reel::TapEvent&) {
    show("fimme1", false);
    show("fimme_knap2", false);
    show("fimme_knap1", true);
    show("fimme2", true);
    if (auto* first = clipNamed("fimme1")) {
        first->gotoAndStop(1);
    }
    if (auto* second = clipNamed("fimme2")) {
        second->gotoAndPlay(2);
    }
}

}  // namespace kidney
