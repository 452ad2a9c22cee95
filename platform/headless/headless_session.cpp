/*
 * Drives a player without a window and turns what it reports into notes. The player's trace
 * function and its observer calls both end in note(), which hands each one to the listener or
 * stores it until it is taken. Taps go the other way: an object is turned into a stage point by
 * hit testing, and the player is tapped there as if by a finger.
 */
#include "platform/headless/headless_session.h"

#include <algorithm>

#include "runtime/render/picture_hooks.h"

namespace reel {

bool reaches(const DisplayObject* hit, const DisplayObject* object) {
    // Climbs from the hit object through its parents, so a hit on a nested child counts for its
    // container. A null `hit` gives false.
    for (const DisplayObject* o = hit; o; o = o->parent()) {
        if (o == object) {
            return true;
        }
    }
    return false;
}

std::optional<StagePoint> tapPoint(Player& player, const DisplayObject& object) {
    const Rect b = object.stageBounds();
    // Written as a negated test so that a NaN size is turned down along with an empty one.
    if (!(b.width > 0 && b.height > 0)) {
        return std::nullopt;
    }
    StagePoint p{b.x + b.width / 2, b.y + b.height / 2};
    if (reaches(player.hitTarget(p.x, p.y), &object)) {
        return p;
    }
    // The centre can miss on a ring-shaped or partly covered object, hence the search. Points sit
    // in the middle of their cells, not on the edges: over bounds 98 wide they run from 1 to 97 in
    // steps of 2. An object that cannot be reached costs all 2401 hit tests.
    constexpr int kSteps = 49;
    for (int j = 0; j < kSteps; ++j) {
        for (int i = 0; i < kSteps; ++i) {
            p = {b.x + b.width * (i + 0.5) / kSteps, b.y + b.height * (j + 0.5) / kSteps};
            if (reaches(player.hitTarget(p.x, p.y), &object)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

// The trace function captures `this` while the player is still being built, which works because
// the notes, listener and pictures it relies on are declared earlier and so already exist. The
// observer is attached only afterwards.
HeadlessSession::HeadlessSession(const HeadlessOptions& options)
    : m_runtime(options.architecture), m_player([&] {
          PlayerOptions o = deterministicOptions(options.packageDir, options.loadTicks);
          o.loadThreads = options.loadThreads;
          usePictureCache(o, m_pictures);
          o.trace = [this](const std::string& line) { note(HeadlessNote::Trace, line); };
          return o;
      }()) {
    m_player.setObserver(this);
    m_runtime.setOnQuit([this] { ++m_quits; });
}

std::vector<std::string> HeadlessSession::takeTrace() {
    std::vector<std::string> lines;
    for (HeadlessNote& n : takeNotes()) {
        if (n.kind == HeadlessNote::Trace) {
            lines.push_back(std::move(n.text));
        }
    }
    return lines;
}

void HeadlessSession::tick(int n) {
    for (int i = 0; i < n; ++i) {
        m_player.tick();
    }
}

bool HeadlessSession::tap(const DisplayObject& object) {
    std::optional<StagePoint> p = tapPoint(m_player, object);
    if (!p) {
        return false;
    }
    m_player.tapAt(p->x, p->y);
    return true;
}

// A name appears once for each voice playing it, so duplicates stay in the list.
std::vector<std::string> HeadlessSession::soundingNames() {
    std::vector<std::string> names;
    for (const SoundingVoice& v : m_player.sounding()) {
        names.push_back(v.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void HeadlessSession::note(HeadlessNote::Kind kind, std::string text) {
    // Setting a listener does not replay notes already stored; those wait for takeNotes().
    if (m_listener) {
        m_listener(HeadlessNote{kind, std::move(text)});
    } else {
        m_notes.push_back({kind, std::move(text)});
    }
}

void HeadlessSession::mainFrameChanged(int frame) {
    note(HeadlessNote::Frame, std::to_string(frame));
}
void HeadlessSession::loadStarted(const std::string& address) {
    note(HeadlessNote::LoadStarted, address);
}
void HeadlessSession::loadCompleted(const std::string& address) {
    note(HeadlessNote::LoadCompleted, address);
}
void HeadlessSession::soundStarted(const std::string& name) {
    note(HeadlessNote::SoundStarted, name);
}
void HeadlessSession::soundStopped(const std::string& name) {
    note(HeadlessNote::SoundStopped, name);
}

}  // namespace reel
