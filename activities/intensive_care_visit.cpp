/*
 * Runs the room chooser from one piece of state, the name of the selected button. setUp fills the
 * button and sound lists in kRooms order when the chooser frame is reached, and klik1 to klik4
 * hand klik a fixed index into that order. klik compares the tapped name with m_myBtnString to
 * decide between selecting and playing.
 */
#include "activities/intensive_care_visit.h"

#include "runtime/core/player.h"

namespace kidney {

namespace {

struct Room {
    const char* button;
    const char* sound;
    const char* clip;
};

// Button, room sound and room clip of each room, in button order.
constexpr Room kRooms[] = {
    {"knap1", "opholdsstue_lyd", "ophold"},
    {"knap2", "personale_lyd", "personale"},
    {"knap3", "sengestue_lyd", "stue"},
    {"knap4", "skabet_lyd", "spil"},
};

constexpr uint32_t kWhite = 0xFFFFFF;

// Maps a point from `from`'s coordinates to `to`'s; a null object stands for the stage.
void mapPoint(const reel::DisplayObject* from, const reel::DisplayObject* to, double& x,
              double& y) {
    // Leaves the point exactly as it is, without the rounding of a matrix and its inverse.
    if (from == to) {
        return;
    }
    if (from) {
        from->stageMatrix().apply(x, y, x, y);
    }
    reel::Matrix inverse;
    // If the matrix has no inverse, as with a scale of zero, the point stays in stage coordinates.
    if (to && to->stageMatrix().invert(inverse)) {
        inverse.apply(x, y, x, y);
    }
}

}  // namespace

void film_besog_intensiv_1::onCreate() {
    bindFrame(kChooserFrame, &film_besog_intensiv_1::setUp);
}

void film_besog_intensiv_1::setUp() {
    stop();
    // The arrow is just a marker with no handler of its own, so neither it nor its parts should be
    // hit.
    if (DisplayObject* arrow = childByName("play_pil")) {
        arrow->setTakesTaps(false);
        arrow->setChildrenTakeTaps(false);
    }
    m_myBtnArray.clear();
    m_mySoundArray.clear();
    for (const Room& room : kRooms) {
        DisplayObject* button = childByName(room.button);
        // A missing button still takes its place as null, so position i means the same room in the
        // buttons, sounds and handlers.
        m_myBtnArray.push_back(button ? button->shared_from_this() : nullptr);
    }
    // The first tint goes halfway to white; the second, with amount 0, gives a button its own look
    // back.
    m_c = reel::ColorTransform::tint(kWhite, 0.5);
    m_d = reel::ColorTransform::tint(kWhite, 0);
    for (const Room& room : kRooms) {
        m_mySoundArray.push_back(player() ? player()->makeSound(*this, room.sound) : nullptr);
    }
    using Self = film_besog_intensiv_1;
    // A tap handler receives only the event, so each room has a small function that supplies its
    // index.
    void (Self::*handlers[])(const reel::TapEvent&) = {&Self::klik1, &Self::klik2, &Self::klik3,
                                                       &Self::klik4};
    for (size_t i = 0; i < m_myBtnArray.size(); ++i) {
        if (m_myBtnArray[i]) {
            m_myBtnArray[i]->addTapHandler(this, handlers[i]);
        }
    }
}

void film_besog_intensiv_1::klik1(const reel::TapEvent& event) {
    klik(0, event);
}
void film_besog_intensiv_1::klik2(const reel::TapEvent& event) {
    klik(1, event);
}
void film_besog_intensiv_1::klik3(const reel::TapEvent& event) {
    klik(2, event);
}
void film_besog_intensiv_1::klik4(const reel::TapEvent& event) {
    klik(3, event);
}

void film_besog_intensiv_1::klik(size_t index, const reel::TapEvent& event) {
    DisplayObject* button = event.currentTarget;
    if (!button) {
        return;
    }
    const std::string& name = button->name();
    if (player()) {
        player()->trace(name);
    }
    DisplayObject* arrow = childByName("play_pil");
    // A first tap on knap2 differs from the empty name and selects it; a second one matches and
    // plays the clip. The name is kept after that, so a third tap starts the clip again, while
    // knap3 would be selected first.
    if (name != m_myBtnString) {
        m_myBtnString = name;
        button->setColorTransform(m_c);
        if (arrow) {
            moveArrowBeside(*arrow, *button);
            arrow->setVisible(true);
        }
        // The room sound is left out while a room clip runs, so the two do not sound together.
        if (!anyRoomClipPlaying() && index < m_mySoundArray.size() && m_mySoundArray[index]) {
            m_mySoundArray[index]->play();
        }
        for (const auto& other : m_myBtnArray) {
            if (other && other->name() != name) {
                other->setColorTransform(m_d);
            }
        }
        return;
    }
    if (arrow) {
        arrow->setVisible(false);
    }
    button->setColorTransform(m_d);
    for (size_t i = 0; i < std::size(kRooms); ++i) {
        if (i == index) {
            continue;
        }
        if (auto* clip = child<reel::Clip>(kRooms[i].clip)) {
            clip->gotoAndStop(1);
        }
    }
    // Comes before the clip starts, since afterwards it would also cut off sounds the clip has
    // begun.
    if (player()) {
        player()->stopAllSounds();
    }
    if (auto* clip = child<reel::Clip>(kRooms[index].clip)) {
        clip->gotoAndPlay(kRoomClipStart);
    }
}

bool film_besog_intensiv_1::anyRoomClipPlaying() const {
    for (const Room& room : kRooms) {
        const auto* clip = child<reel::Clip>(room.clip);
        if (clip && clip->isPlaying()) {
            return true;
        }
    }
    return false;
}

void film_besog_intensiv_1::moveArrowBeside(DisplayObject& arrow, const DisplayObject& button) {
    // The button's position, shifted right in this clip's coordinates, then taken into the
    // arrow's parent's coordinates (the same as ours when both stand directly in this clip).
    double x = button.x(), y = button.y();
    mapPoint(button.parent(), this, x, y);
    // With button and arrow both directly in this clip, neither mapping changes the point: a
    // button at (100, 40) puts the arrow at (170, 40).
    x += kArrowShift;
    mapPoint(this, arrow.parent(), x, y);
    arrow.setPosition(x, y);
}

}  // namespace kidney
