#include "hotspot/kugle_clips.h"

namespace kidney {

void KugleHidingClip::onCreate() {
    // Frame 1 shows it too: the last own frame is the clip's last, and the end hook replaces it.
    bindFrame(1, &KugleHidingClip::rest);
    bindFrame(5, &KugleHidingClip::hideSubClip);
    bindFrame(m_lastOwnFrame, &KugleHidingClip::showAndStop);
}

void KugleHidingClip::rest() {
    stop();
    showSubClip(true);
}

void KugleHidingClip::hideSubClip() {
    showSubClip(false);
}

void KugleHidingClip::showAndStop() {
    showSubClip(true);
    stop();
}

// `kugle` is a sibling: a child of the main clip, this clip's parent.
void KugleHidingClip::showSubClip(bool shown) {
    reel::Container* mainClip = parent();
    auto* kugle = mainClip ? mainClip->child<reel::Container>("kugle") : nullptr;
    if (auto* sub = kugle ? kugle->childByName(m_subClip) : nullptr) {
        sub->setVisible(shown);
    }
}

}  // namespace kidney
