#pragma once

// One monkey run: the app, the invariants checked after every event and every tick, and the
// events applied one by one, from the seeded stream or from a recorded list. On "ARM" the back
// key and a deactivation must quit the app; the run then starts it afresh and goes on.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "tools/kidney_monkey/monkey_events.h"
#include "tools/kidney_monkey/monkey_invariants.h"

namespace kidney::monkey {

inline constexpr char kLifecycleArchitecture[] = "ARM";

struct SessionCounts {
    uint64_t events = 0;
    uint64_t ticks = 0;
    uint64_t taps = 0;
    uint64_t tapsOnHandlers = 0;  // taps whose target or an ancestor had a tap handler
    uint64_t keys = 0;
    uint64_t lifecycle = 0;  // deactivations and activations
    uint64_t restarts = 0;   // quits on "ARM", each followed by a fresh start
};

class Session {
  public:
    explicit Session(reel::HeadlessOptions options)
        : m_options(std::move(options)),
          m_arm(m_options.architecture == kLifecycleArchitecture),
          m_checker(m_arm) {}

    // Starts the app; empty on success, else the line that says why it did not start.
    std::string start() {
        m_app.reset();
        m_app = std::make_unique<HeadlessApp>(m_options);
        std::string fault = m_app->start();
        m_checker.closeTopic();
        return fault;
    }

    HeadlessApp& app() { return *m_app; }
    const InvariantChecker& checker() const { return m_checker; }
    const SessionCounts& counts() const { return m_counts; }

    // Applies `e` and checks the invariants after it (and after each of its ticks).
    std::optional<Violation> apply(const Event& e) {
        ++m_counts.events;
        count(e);
        std::optional<Violation> found;
        applyEvent(*m_app, e, [&] {
            ++m_counts.ticks;
            found = m_checker.check(*m_app);
            return !found && !m_app->quit();
        });
        if (found) {
            return found;
        }
        const bool lifecycle = e.kind == EventKind::BackKey || e.kind == EventKind::Deactivate;
        if (m_arm && m_app->quit()) {
            if (!lifecycle) {
                return Violation{"quit-without-cause", formatEvent(e) + " quit the app"};
            }
            ++m_counts.restarts;
            if (std::string fault = start(); !fault.empty()) {
                return Violation{"restart", "the app did not start again: " + fault};
            }
            return std::nullopt;
        }
        if (m_arm && lifecycle) {
            return Violation{"no-quit-on-arm", formatEvent(e) + " did not quit the app on \"ARM\""};
        }
        return m_checker.check(*m_app);
    }

  private:
    void count(const Event& e) {
        switch (e.kind) {
            case EventKind::Tap: {
                ++m_counts.taps;
                for (reel::DisplayObject* o = m_app->player().hitTarget(e.x, e.y); o;
                     o = o->parent()) {
                    if (o->tapHandlerCount() > 0) {
                        ++m_counts.tapsOnHandlers;
                        break;
                    }
                }
                break;
            }
            case EventKind::BackKey:
            case EventKind::OtherKey:
                ++m_counts.keys;
                break;
            case EventKind::Deactivate:
            case EventKind::Activate:
                ++m_counts.lifecycle;
                break;
            case EventKind::Tick:
                break;
        }
    }

    reel::HeadlessOptions m_options;
    bool m_arm;
    std::unique_ptr<HeadlessApp> m_app;
    InvariantChecker m_checker;
    SessionCounts m_counts;
};

struct RunOutcome {
    std::string startFault;              // the app did not start
    std::optional<Violation> violation;  // the first invariant broken
    uint64_t events = 0;                 // events applied, the breaking one included
    double seconds = 0;                  // time spent applying them
};

// Runs `count` events of the stream of `seed`; `record` sees each event before it is applied,
// so that whoever watches knows it even when applying it crashes.
inline RunOutcome runStream(Session& session, uint64_t seed, uint64_t count,
                            const std::function<void(const Event&)>& record) {
    RunOutcome out;
    out.startFault = session.start();
    if (!out.startFault.empty()) {
        return out;
    }
    EventStream stream(seed);
    size_t topicsFed = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < count && !out.violation; ++i) {
        const Event e = stream.next(session.app());
        if (record) {
            record(e);
        }
        out.violation = session.apply(e);
        out.events = i + 1;
        if (session.checker().topicsReached().size() != topicsFed) {
            for (int topic : session.checker().topicsReached()) {
                stream.topicReached(topic);
            }
            topicsFed = session.checker().topicsReached().size();
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

// Applies a recorded list; stops at the first broken invariant.
inline RunOutcome runList(Session& session, const std::vector<Event>& events) {
    RunOutcome out;
    out.startFault = session.start();
    if (!out.startFault.empty()) {
        return out;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (const Event& e : events) {
        ++out.events;
        if ((out.violation = session.apply(e))) {
            break;
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

// Delta debugging: the smallest sublist of `events` (in order) for which `fails` still holds,
// as far as the deadline allows. `fails` runs a candidate list from a fresh start.
template <class Fails>
std::vector<Event> shrinkEvents(std::vector<Event> events, Fails&& fails,
                                std::chrono::steady_clock::time_point deadline) {
    auto late = [&] { return std::chrono::steady_clock::now() >= deadline; };
    size_t parts = 2;
    while (events.size() >= 2 && !late()) {
        const size_t chunk = (events.size() + parts - 1) / parts;
        bool reduced = false;
        // First a complement (all but one chunk), which keeps most of the state building up;
        // then a chunk alone.
        for (size_t i = 0; i * chunk < events.size() && !reduced && !late(); ++i) {
            std::vector<Event> rest(events.begin(), events.begin() + static_cast<long>(i * chunk));
            rest.insert(
                rest.end(),
                events.begin() + static_cast<long>(std::min(events.size(), (i + 1) * chunk)),
                events.end());
            if (fails(rest)) {
                events = std::move(rest);
                parts = std::max<size_t>(parts - 1, 2);
                reduced = true;
            }
        }
        for (size_t i = 0; i * chunk < events.size() && !reduced && !late() && parts > 2; ++i) {
            std::vector<Event> one(
                events.begin() + static_cast<long>(i * chunk),
                events.begin() + static_cast<long>(std::min(events.size(), (i + 1) * chunk)));
            if (fails(one)) {
                events = std::move(one);
                parts = 2;
                reduced = true;
            }
        }
        if (!reduced) {
            if (parts >= events.size()) {
                break;
            }
            parts = std::min(parts * 2, events.size());
        }
    }
    // Shorter runs of ticks read better: try each as one tick, then as half its length.
    for (size_t i = 0; i < events.size() && !late(); ++i) {
        Event& e = events[i];
        while (e.kind == EventKind::Tick && e.count > 1 && !late()) {
            const int32_t was = e.count;
            e.count = 1;
            if (fails(events)) {
                break;
            }
            e.count = was / 2;
            if (!fails(events)) {
                e.count = was;
                break;
            }
        }
    }
    return events;
}

}  // namespace kidney::monkey
