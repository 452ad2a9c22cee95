#pragma once

// What the monkey does to the app, one event at a time, and the seeded stream that makes them
// up: taps anywhere and on shown objects that have tap handlers, bursts of taps within one
// tick, runs of ticks of random length, the back key, other keys, deactivation and activation.
// An event is written as the runner command that does the same, so a list of them is a script
// for kidney-run as well as for kidney-monkey --replay.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"

namespace kidney::monkey {

enum class EventKind : uint8_t { Tick, Tap, BackKey, OtherKey, Deactivate, Activate };

// Plain data, so that a run can write its events where a parent process reads them.
struct Event {
    EventKind kind = EventKind::Tick;
    int32_t count = 1;  // ticks of a Tick, the key code of an OtherKey
    double x = 0;       // stage point of a Tap, on the grid of hundredths
    double y = 0;
};

inline std::string formatCoordinate(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

inline std::string formatEvent(const Event& e) {
    switch (e.kind) {
        case EventKind::Tick:
            return "tick " + std::to_string(e.count);
        case EventKind::Tap:
            return "tap-at " + formatCoordinate(e.x) + " " + formatCoordinate(e.y);
        case EventKind::BackKey:
            return "key back";
        case EventKind::OtherKey:
            return "key " + std::to_string(e.count);
        case EventKind::Deactivate:
            return "deactivate";
        case EventKind::Activate:
            return "activate";
    }
    return {};
}

// Reads one runner command of the kinds above; `#` starts a comment. Empty for a blank line;
// false on anything else.
inline bool parseEvent(std::string line, std::optional<Event>& event) {
    event.reset();
    if (auto hash = line.find('#'); hash != std::string::npos) {
        line.erase(hash);
    }
    std::istringstream in(line);
    std::string command;
    if (!(in >> command)) {
        return true;
    }
    Event e;
    if (command == "tick") {
        long n = 1;
        if (std::string arg; in >> arg) {
            char* end = nullptr;
            n = std::strtol(arg.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 1000000) {
                return false;
            }
        }
        e.kind = EventKind::Tick;
        e.count = static_cast<int32_t>(n);
    } else if (command == "tap-at") {
        e.kind = EventKind::Tap;
        if (!(in >> e.x >> e.y)) {
            return false;
        }
    } else if (command == "key") {
        std::string arg;
        if (!(in >> arg)) {
            return false;
        }
        if (arg == "back") {
            e.kind = EventKind::BackKey;
        } else {
            char* end = nullptr;
            long code = std::strtol(arg.c_str(), &end, 10);
            e.kind = EventKind::OtherKey;
            e.count =
                *end == '\0' ? static_cast<int32_t>(code) : static_cast<unsigned char>(arg[0]);
        }
    } else if (command == "deactivate") {
        e.kind = EventKind::Deactivate;
    } else if (command == "activate") {
        e.kind = EventKind::Activate;
    } else {
        return false;
    }
    std::string extra;
    if (in >> extra) {
        return false;
    }
    event = e;
    return true;
}

// Does one event to the app. A run of ticks calls `afterTick` after each tick and stops early
// when it returns false.
template <class AfterTick>
void applyEvent(HeadlessApp& app, const Event& e, AfterTick&& afterTick) {
    switch (e.kind) {
        case EventKind::Tick:
            for (int i = 0; i < e.count; ++i) {
                app.player().tick();
                if (!afterTick()) {
                    return;
                }
            }
            break;
        case EventKind::Tap:
            app.player().tapAt(e.x, e.y);
            break;
        case EventKind::BackKey:
            app.runtime().notifyKey(app.runtime().backKeyCode());
            break;
        case EventKind::OtherKey:
            app.runtime().notifyKey(e.count);
            break;
        case EventKind::Deactivate:
            app.runtime().notifyDeactivate();
            break;
        case EventKind::Activate:
            app.runtime().notifyActivate();
            break;
    }
}

// The seeded stream. It looks at the app only to aim taps at the shown objects that have tap
// handlers: more often at topic buttons whose topic has not been opened yet and at what a scene
// offers, seldom at the close button, and often again at the object tapped last (children tap
// the same thing again, which is also how a topic opens). Restless spells and calm ones take
// turns; a calm child leaves the shell's controls alone while a scene is on view, and waits
// longer.
class EventStream {
  public:
    explicit EventStream(uint64_t seed) : m_rng(seed) {}

    // Topics (1..7) whose first scene has arrived; the stream leans towards the others.
    void topicReached(int topic) { m_reached.insert(topic); }

    Event next(HeadlessApp& app) {
        if (!m_burst.empty()) {
            Event e = aimedOrAnywhere(app, m_burst.front());
            m_burst.pop_front();
            return e;
        }
        // Restless spells (taps everywhere, soon stepping on) and calm ones (watching, playing
        // with what a scene offers) take turns.
        if (uniform(0, 999) < (m_calm ? 10 : 20)) {
            m_calm = !m_calm;
        }
        // Per mille: aimed taps, taps anywhere, bursts, ticks, back keys, other keys,
        // deactivations; the rest activations.
        static constexpr int kRestless[] = {400, 120, 80, 340, 20, 10, 15};
        static constexpr int kCalm[] = {350, 100, 50, 480, 8, 4, 4};
        static constexpr int kPlaying[] = {500, 50, 50, 380, 8, 4, 4};
        // A calm child with something in the scene to tap taps it rather than wait long.
        m_playing = m_calm && sceneOffersTaps(app);
        const int* share = m_playing ? kPlaying : m_calm ? kCalm : kRestless;
        int roll = uniform(0, 999);
        auto take = [&](int i) {
            roll -= share[i];
            return roll < 0;
        };
        if (take(0)) {
            return aimedOrAnywhere(app, true);
        }
        if (take(1)) {
            return anywhere();
        }
        if (take(2)) {
            const int taps = uniform(2, 6);
            for (int i = 1; i < taps; ++i) {
                m_burst.push_back(uniform(0, 9) < 7);
            }
            return aimedOrAnywhere(app, true);
        }
        if (take(3)) {
            return ticks();
        }
        if (take(4)) {
            return {EventKind::BackKey};
        }
        if (take(5)) {
            return {EventKind::OtherKey, uniform(0, 1) ? 32 : 13};
        }
        if (take(6)) {
            return {EventKind::Deactivate};
        }
        return {EventKind::Activate};
    }

  private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    Event anywhere() {
        Event e{EventKind::Tap};
        e.x = uniform(0, 102399) / 100.0;
        e.y = uniform(0, 76799) / 100.0;
        return e;
    }

    Event ticks() {
        // Mostly a moment, sometimes a while, now and then long enough to watch a scene's
        // introduction through to its hotspots.
        const int roll = uniform(0, 99);
        const int(&upTo)[3] = m_playing ? kPlayingTicks : m_calm ? kCalmTicks : kRestlessTicks;
        Event e{EventKind::Tick};
        e.count = roll < upTo[0]   ? uniform(1, 3)
                  : roll < upTo[1] ? uniform(4, 48)
                  : roll < upTo[2] ? uniform(49, 480)
                                   : uniform(481, 1500);
        return e;
    }

    Event aimedOrAnywhere(HeadlessApp& app, bool aimed) {
        if (aimed) {
            if (std::optional<Event> e = aimedTap(app)) {
                return *e;
            }
        }
        return anywhere();
    }

    std::optional<Event> aimedTap(HeadlessApp& app) {
        m_candidates.clear();
        collect(app.player().stage());
        if (m_candidates.empty()) {
            return std::nullopt;
        }
        // A calm child leaves the arrows and the close button alone while a scene is on view.
        if (m_calm && app.shellFrame() == Shell::kPlayerFrame) {
            std::erase_if(m_candidates, [&](reel::DisplayObject* o) { return !inScene(app, *o); });
            if (m_candidates.empty()) {
                return std::nullopt;
            }
        }
        std::vector<int> weights;
        weights.reserve(m_candidates.size());
        reel::DisplayObject* last = nullptr;
        for (reel::DisplayObject* o : m_candidates) {
            // What a scene offers draws more taps than the shell's arrows, and the close button
            // fewer, so that visits last long enough to play with the scenes.
            int w = 10;
            if (const int topic = topicOfButton(app, *o); topic > 0 && !m_reached.count(topic)) {
                w = 40;
            } else if (inScene(app, *o)) {
                w = 30;
            } else if (o->name() == "lukke") {
                w = 3;
            }
            if (o == m_last.lock().get()) {
                last = o;
            }
            weights.push_back(w);
        }
        // Three tries at an object a tap can reach: one may be covered, or take no taps itself.
        for (int attempt = 0; attempt < 3; ++attempt) {
            reel::DisplayObject* pick = nullptr;
            if (last && attempt == 0 && uniform(0, 99) < 35) {
                pick = last;
            } else {
                std::discrete_distribution<size_t> d(weights.begin(), weights.end());
                pick = m_candidates[d(m_rng)];
            }
            if (std::optional<StagePoint> p = app.tapPoint(*pick)) {
                m_last = pick->weak_from_this();
                Event e{EventKind::Tap};
                e.x = p->x;
                e.y = p->y;
                return e;
            }
        }
        return std::nullopt;
    }

    bool sceneOffersTaps(HeadlessApp& app) {
        m_candidates.clear();
        collect(app.player().stage());
        return std::any_of(m_candidates.begin(), m_candidates.end(),
                           [&](reel::DisplayObject* o) { return inScene(app, *o); });
    }

    // Shown objects with tap handlers, topmost first.
    void collect(reel::DisplayObject& o) {
        if (!o.visible()) {
            return;
        }
        if (o.tapHandlerCount() > 0) {
            m_candidates.push_back(&o);
        }
        const reel::Container* box = o.asContainer();
        if (!box || !box->childrenTakeTaps()) {
            return;
        }
        const auto& children = box->children();
        for (size_t i = children.size(); i-- > 0;) {
            collect(*children[i]);
        }
    }

    static bool inScene(HeadlessApp& app, const reel::DisplayObject& o) {
        for (const reel::DisplayObject* p = &o; p && p->parent(); p = p->parent()) {
            if (p->parent() == app.shell()) {
                return p->name() == "target" || p->name() == "target2" ||
                       p->name() == "target_taske";
            }
        }
        return false;
    }

    static int topicOfButton(HeadlessApp& app, const reel::DisplayObject& o) {
        if (o.parent() != app.shell()) {
            return 0;
        }
        const auto topics = topicCatalogue();
        for (size_t i = 0; i < topics.size(); ++i) {
            if (o.name() == topics[i].button) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    static constexpr int kRestlessTicks[3] = {55, 85, 96};
    static constexpr int kCalmTicks[3] = {30, 70, 92};
    static constexpr int kPlayingTicks[3] = {40, 85, 100};

    std::mt19937_64 m_rng;
    bool m_calm = false;
    bool m_playing = false;    // calm, with something in a scene to tap
    std::deque<bool> m_burst;  // the taps of a burst still to come: aimed or anywhere
    std::set<int> m_reached;
    std::weak_ptr<reel::DisplayObject> m_last;
    std::vector<reel::DisplayObject*> m_candidates;
};

}  // namespace kidney::monkey
