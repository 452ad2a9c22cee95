/*
 * Paints by putting flat colour transforms on display objects. On frame 1 setUp looks up objects
 * and swatches by name and attaches the tap handlers; after that m_currentColor links colorClick,
 * which sets it, to objectClick, which applies it. Restarting is driven by the wiper's timeline,
 * which hides and shows the button on its parent and finally calls back into the page.
 */
#include "activities/colouring_page.h"

#include <memory>
#include <string>

namespace kidney {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
}  // namespace

// Shared by setUp and the activity check, so a name added here is both made paintable and required
// of the movie.
const std::vector<const char*>& farve1_1::objectNames() {
    static const std::vector<const char*> names = {
        "gulv",        "vaeg1",      "vaeg2",     "sygep_haar",   "sygep_naeb", "sygep_kittel",
        "kiro_toej",   "sygep_krop", "maskine",   "skaerm1",      "skaerm2",    "far_naeb",
        "far_foedder", "far_haar",   "far_jakke", "far_bukser",   "mor_kjole",  "lampe",
        "roer",        "mor_haar",   "mor_naeb",  "mor_foedder",  "mor_krop",   "mor_halskaede",
        "far_krop",    "kiro_naeb",  "kiro_krop", "kiro_foedder", "doerkam",    "doer",
        "spejl",       "papir",      "skrald",    "vask",         "vandhane",   "sprit",
        "roer_klips",  "stole",
    };
    return names;
}

void farve1_1::onCreate() {
    bindFrame(1, &farve1_1::setUp);
}

void farve1_1::setUp() {
    // Until a swatch is tapped, the paint is white.
    m_currentColor = reel::ColorTransform::flat(kWhite);
    m_objectArr.clear();
    for (const char* name : objectNames()) {
        DisplayObject* object = childByName(name);
        // A missing object leaves a null entry, which the loops over the list have to skip.
        m_objectArr.push_back(object ? object->shared_from_this() : nullptr);
    }
    m_btnArr.clear();
    for (int i = 1; i <= kSwatches; ++i) {
        DisplayObject* swatch = childByName("btn" + std::to_string(i));
        m_btnArr.push_back(swatch ? swatch->shared_from_this() : nullptr);
    }
    if (DisplayObject* restart = childByName("restart")) {
        restart->addTapHandler(this, &farve1_1::restartFunc);
    }
    for (const auto& object : m_objectArr) {
        if (object) {
            object->addTapHandler(this, &farve1_1::objectClick);
        }
    }
    for (const auto& swatch : m_btnArr) {
        if (swatch) {
            swatch->addTapHandler(this, &farve1_1::colorClick);
        }
    }
}

void farve1_1::objectClick(const reel::TapEvent& event) {
    // The object the handler sits on, whichever of its parts was hit.
    if (event.currentTarget) {
        event.currentTarget->setColorTransform(m_currentColor);
    }
}

void farve1_1::colorClick(const reel::TapEvent& event) {
    if (!event.currentTarget) {
        return;
    }
    // The swatch's colour offsets are its paint: one offset to 0xFF0000 makes the current colour
    // flat red.
    m_currentColor =
        reel::ColorTransform::flat(event.currentTarget->colorTransform().offsetColor());
    if (DisplayObject* tip = childByName("penselSpids")) {
        tip->setColorTransform(m_currentColor);
    }
}

void farve1_1::restartFunc(const reel::TapEvent&) {
    auto* wiper = child<reel::Clip>("visker");
    if (!wiper) {
        return;
    }
    // The wiper is our child, but a script may keep it alive longer than us.
    std::weak_ptr<farve1_1> page = std::static_pointer_cast<farve1_1>(shared_from_this());
    // The weak pointer avoids a ring in which the page holds the wiper, the wiper its script and
    // the script the page. Once the page is gone, lock() gives null and the hook does nothing.
    wiper->setFrameScript(wiper->totalFrames(), [page] {
        if (auto self = page.lock()) {
            self->makeWhite();
        }
    });
    wiper->play();
}

// Leaves m_currentColor and the brush tip alone, so painting goes on with the colour last chosen.
void farve1_1::makeWhite() {
    const reel::ColorTransform white = reel::ColorTransform::flat(kWhite);
    for (const auto& object : m_objectArr) {
        if (object) {
            object->setColorTransform(white);
        }
    }
}

void visker_41::onCreate() {
    bindFrame(1, &visker_41::rest);
    bindFrame(kHideFrame, &visker_41::hideRestart);
    bindFrame(kShowFrame, &visker_41::showRestart);
}

void visker_41::rest() {
    stop();
}

void visker_41::hideRestart() {
    setRestartVisible(false);
}

void visker_41::showRestart() {
    setRestartVisible(true);
}

// The button belongs to the page, hence the way through the parent. Hidden from frame 3 to frame
// 80, it takes no taps while the wipe runs.
void visker_41::setRestartVisible(bool visible) {
    if (parent()) {
        if (DisplayObject* restart = parent()->childByName("restart")) {
            restart->setVisible(visible);
        }
    }
}

}  // namespace kidney
