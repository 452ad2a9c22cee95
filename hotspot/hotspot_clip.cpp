/*
 * Runs a hotspot scene: tapping a button plays the clip at the same position in the configuration.
 * When the set-up frame is reached, names are resolved to objects and tap handlers are added. A
 * tap then goes through clickFunc, which puts a hook on the clip's last frame, mutes, cuts or
 * hides what the button's group calls for, and starts the clip. The hook later restores buttons
 * and volumes. The groups share abIsNotPlaying, which tells the C, D and E endings whether an A or
 * B play still holds the buttons hidden.
 */
#include "hotspot/hotspot_clip.h"

#include <optional>

#include "runtime/core/player.h"

namespace kidney {

namespace {

// A tag's index in the table is the group's enum value, so the two must stay in the same order. An
// unknown tag gives nullopt, and clickFunc then ignores the tap.
std::optional<HotspotGroup> groupOfTag(const std::string& tag) {
    for (int g = 0; g < kHotspotGroupCount; ++g) {
        if (kHotspotGroupTags[static_cast<size_t>(g)] == tag) {
            return static_cast<HotspotGroup>(g);
        }
    }
    return std::nullopt;
}

// Accepts null because the lists keep empty entries for names that were not found.
void setShown(reel::DisplayObject* object, bool shown) {
    if (object) {
        object->setVisible(shown);
    }
}

// Jumps the clip to its last frame and lets it play on: the hook there runs on the jump, and the
// clip comes to rest on its first frame as after any play.
void cutShort(reel::Clip& clip) {
    clip.gotoAndPlay(clip.totalFrames());
}

// A clip standing on its last frame has played out: its hook ran as it entered that frame, and
// all that is left is the wrap to its first frame, where it holds still. A tap in that moment
// makes the wrap at once, so that the play it starts runs to the last frame and its hook again;
// played on from the last frame, the clip would wrap and rest without ever reaching it.
void restIfPlayedOut(reel::Clip& clip) {
    // A clip of one frame always stands on its last, so it is left out.
    if (clip.totalFrames() > 1 && clip.currentFrame() == clip.totalFrames()) {
        clip.gotoAndStop(1);
    }
}

}  // namespace

HotspotMainClip::HotspotMainClip(HotspotSceneConfig config) : m_config(std::move(config)) {}

// Children can be looked up only once the timeline has placed them, so the set-up waits for its
// frame.
void HotspotMainClip::onCreate() {
    bindFrame(m_config.setupFrame, &HotspotMainClip::setUp);
}

void HotspotMainClip::trace(const std::string& line) {
    if (reel::Player* p = player()) {
        p->trace(line);
    }
}

// May run again if the frame is entered again: the lists are replaced and the flags reset. The
// button lists must be filled before setListeners goes through them.
void HotspotMainClip::setUp() {
    stop();
    setUpOwnControls();
    auto placed = [this](const std::vector<std::string>& names) {
        std::vector<reel::DisplayObjectPtr> objects;
        for (const std::string& name : names) {
            reel::DisplayObject* o = childByName(name);
            // A missing child keeps its slot as null. Dropping it would shift every later button
            // or glow onto the wrong clip.
            objects.push_back(o ? o->shared_from_this() : nullptr);
        }
        return objects;
    };
    aBtnArr = placed(m_config.aBtnArr);
    bBtnArr = placed(m_config.bBtnArr);
    cBtnArr = placed(m_config.cBtnArr);
    dBtnArr = placed(m_config.dBtnArr);
    eBtnArr = placed(m_config.eBtnArr);
    glowArr = placed(m_config.glowOrder);
    mcArr.clear();
    // Without this reset setMcArray would return at once and leave the list just cleared empty.
    mcInstantiated = false;
    abIsNotPlaying = true;
    setListeners();
    setMcArray();
}

void HotspotMainClip::setListeners() {
    for (int g = 0; g < kHotspotGroupCount; ++g) {
        std::string tag(kHotspotGroupTags[static_cast<size_t>(g)]);
        for (const auto& button : buttonList(static_cast<HotspotGroup>(g))) {
            if (button) {
                // The group's tag travels with the handler, so clickFunc knows which list to
                // search.
                button->addTapHandler(this, &HotspotMainClip::clickFunc, tag);
            }
        }
    }
}

void HotspotMainClip::setMcArray() {
    if (mcInstantiated) {
        return;
    }
    for (const std::string& name : m_config.clipOrder) {
        reel::Clip* clip = child<reel::Clip>(name);
        if (clip) {
            clip->setPlaysOnTap(true);  // its button plays it
        }
        // Null holds the place of a missing clip, for the same reason as in the button lists;
        // clickFunc ignores a tap that leads to one.
        mcArr.push_back(clip ? std::static_pointer_cast<reel::Clip>(clip->shared_from_this())
                             : nullptr);
    }
    mcInstantiated = true;
}

std::vector<reel::DisplayObjectPtr>& HotspotMainClip::buttonList(HotspotGroup group) {
    return groupList(*this, group);
}

// Adds the sizes of all earlier groups to the index within this one. With 2 buttons in A and 3 in
// B, index 1 in C gives 2 + 3 + 1 = 6, counted from 0. Null entries count too.
size_t HotspotMainClip::positionOf(HotspotGroup group, size_t index) const {
    const std::vector<reel::DisplayObjectPtr>* lists[] = {&aBtnArr, &bBtnArr, &cBtnArr, &dBtnArr,
                                                          &eBtnArr};
    size_t position = index;
    for (int g = 0; g < static_cast<int>(group); ++g) {
        position += lists[g]->size();
    }
    return position;
}

void HotspotMainClip::clickFunc(const reel::TapEvent& e, const std::string& btnVersion) {
    std::optional<HotspotGroup> group = groupOfTag(btnVersion);
    if (!group) {
        return;
    }
    const auto& list = buttonList(*group);
    size_t index = 0;
    // The button is found by identity, not by name.
    while (index < list.size() && list[index].get() != e.currentTarget) {
        ++index;
    }
    if (index == list.size()) {
        return;
    }
    size_t position = positionOf(*group, index);
    if (position >= mcArr.size() || !mcArr[position]) {
        return;
    }
    reel::ClipPtr clip = mcArr[position];
    reel::DisplayObjectPtr glow = position < glowArr.size() ? glowArr[position] : nullptr;
    reel::DisplayObjectPtr own = list[index];

    // The hook goes on before anything plays, as it carries the group and button of this tap to
    // the clip's end.
    attachHook(*clip, *group, own);
    // Done before the switch so that cutShortPlaying doesn't take the tapped clip for one still
    // playing.
    restIfPlayedOut(*clip);
    switch (*group) {
        case HotspotGroup::A:
            // Cutting comes first because the hooks of the cut clips run during it, showing
            // buttons and resetting volumes. Done after the muting and hiding, it would undo both.
            cutShortPlaying(m_config.stopSoundsOnCut);
            muteUnmute(true, clip.get());
            showHideButtons(false);
            clip->play();
            break;
        case HotspotGroup::B:
            // Unlike A, B lets clips already running play on, muted. Their hooks can therefore
            // fire while this play is still going, which is what check looks for.
            muteUnmute(true, clip.get());
            showHideButtons(false);
            clip->play();
            break;
        case HotspotGroup::C:
            // C also cuts the others short but hides only its own button, so the rest can still be
            // tapped. D does the same without cutting, and E leaves the sound alone as well.
            cutShortPlaying(false);
            muteUnmute(true, clip.get());
            clip->play();
            setShown(own.get(), false);
            break;
        case HotspotGroup::D:
            muteUnmute(true, clip.get());
            clip->play();
            setShown(own.get(), false);
            break;
        case HotspotGroup::E:
            clip->play();
            setShown(own.get(), false);
            break;
    }
    // None of the end hooks shows the glow again.
    setShown(glow.get(), false);
}

void HotspotMainClip::attachHook(reel::Clip& clip, HotspotGroup group,
                                 const reel::DisplayObjectPtr& own) {
    // Weak both ways: the hook lives in a child of this clip and must not keep either alive.
    std::weak_ptr<HotspotMainClip> self =
        std::static_pointer_cast<HotspotMainClip>(shared_from_this());
    std::weak_ptr<reel::DisplayObject> ownButton = own;
    // If the main clip is gone by the time the last frame comes, the hook does nothing. A button
    // that is gone becomes null, which setShown accepts.
    clip.setFrameScript(clip.totalFrames(), [self, group, ownButton] {
        std::shared_ptr<HotspotMainClip> engine = self.lock();
        if (!engine) {
            return;
        }
        reel::DisplayObjectPtr button = ownButton.lock();
        switch (group) {
            case HotspotGroup::A:
                engine->aEnd();
                break;
            case HotspotGroup::B:
                engine->bEnd();
                break;
            case HotspotGroup::C:
                engine->cEnd(button.get());
                break;
            case HotspotGroup::D:
                engine->dEnd(button.get());
                break;
            case HotspotGroup::E:
                engine->eEnd(button.get());
                break;
        }
    });
}

void HotspotMainClip::cutShortPlaying(bool stopSoundsFirst) {
    for (const reel::ClipPtr& clip : mcArr) {
        if (!clip || !clip->isPlaying()) {
            continue;
        }
        // The sounds are stopped before the jump, so anything the last frame or its hook starts is
        // not silenced with them.
        if (stopSoundsFirst && player()) {
            player()->stopAllSounds();
        }
        cutShort(*clip);
    }
}

void HotspotMainClip::muteUnmute(bool mute, reel::Clip* clip) {
    // Unmuting ignores the clip argument and covers the whole list.
    if (!mute) {
        for (const reel::ClipPtr& entry : mcArr) {
            if (entry) {
                entry->setVolume(1);
            }
        }
        return;
    }
    const std::string tapped = clip ? clip->name() : std::string();
    for (const reel::ClipPtr& entry : mcArr) {
        if (!entry) {
            continue;
        }
        trace(entry->name() + " " + tapped + " " + (entry->isPlaying() ? "true" : "false"));
        // Clips are told apart by name, which relies on the configuration listing no clip twice.
        if (entry->name() != tapped) {
            trace("In");
            // A clip without an inner `lyd` just now is left alone and goes on sounding.
            if (reel::Clip* lyd = entry->child<reel::Clip>("lyd")) {
                lyd->setVolume(0);
            }
        } else {
            trace("Out");
        }
    }
    if (clip) {
        clip->setVolume(1);
    }
}

void HotspotMainClip::showHideButtons(bool show) {
    for (int g = 0; g < kHotspotGroupCount; ++g) {
        for (const auto& button : buttonList(static_cast<HotspotGroup>(g))) {
            setShown(button.get(), show);
        }
    }
}

// Takes a hidden A or B button as the sign that such a play is running, since only showHideButtons
// hides them in this class. It can only clear the flag; setUp, aEnd and bEnd set it again.
void HotspotMainClip::check() {
    for (const auto* list : {&aBtnArr, &bBtnArr}) {
        for (const auto& button : *list) {
            if (button && !button->visible()) {
                abIsNotPlaying = false;
            }
        }
    }
}

void HotspotMainClip::aEnd() {
    showHideButtons(true);
    abIsNotPlaying = true;
    muteUnmute(false, nullptr);
}

void HotspotMainClip::bEnd() {
    showHideButtons(true);
    muteUnmute(false, nullptr);
    abIsNotPlaying = true;
}

// If a B clip was started while this one ran, check finds the B buttons hidden: the volumes are
// left alone and this button stays hidden until bEnd shows them all. Otherwise both are restored
// here.
void HotspotMainClip::cEnd(reel::DisplayObject* own) {
    check();
    if (abIsNotPlaying) {
        muteUnmute(false, nullptr);
    }
    setShown(own, abIsNotPlaying);
}

void HotspotMainClip::dEnd(reel::DisplayObject* own) {
    cEnd(own);
}

// Leaves the volumes alone because an E tap muted nothing.
void HotspotMainClip::eEnd(reel::DisplayObject* own) {
    check();
    setShown(own, abIsNotPlaying);
}

}  // namespace kidney
