#pragma once

// The app headless, as kidney-run starts it: the headless harness (platform/headless, with its
// defaults: this machine's architecture, loads completing a tick after they start) with the
// app's classes and the shell movie, and the shell's objects at hand. The window's twin
// (kidney_app.h), shared by kidney-monkey, kidney-check, the robustness tests and the benchmarks.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

namespace kidney {

// What the app told the outside, in the order it happened.
using AppNote = reel::HeadlessNote;
using reel::StagePoint;

// Hundredths of a pixel: points written as runner commands read back exactly.
inline double onGrid(double v) {
    return std::round(v * 100) / 100;
}

// The app on the headless harness: the session with the app's classes and the shell movie.
class HeadlessApp {
  public:
    explicit HeadlessApp(const reel::HeadlessOptions& options) : m_session(options) {
        registerAppClasses(m_session.player().classes(), m_session.runtime());
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Starts the shell movie; empty on success, else the one line that says why not.
    std::string start() { return player().startMain("shell.reel"); }

    reel::HeadlessSession& session() { return m_session; }
    reel::Player& player() { return m_session.player(); }
    reel::HeadlessAppRuntime& runtime() { return m_session.runtime(); }
    bool quit() const { return m_session.quits() > 0; }

    Shell* shell() const { return dynamic_cast<Shell*>(m_session.player().mainRoot().get()); }
    int shellFrame() const {
        Shell* s = shell();
        return s ? s->currentFrame() : 0;
    }
    // An object of the shell movie on its current frame, or null.
    reel::DisplayObject* shellObject(const char* name) const {
        Shell* s = shell();
        return s ? s->childByName(name) : nullptr;
    }
    reel::Container* shellBox(const char* name) const {
        reel::DisplayObject* o = shellObject(name);
        return o ? o->asContainer() : nullptr;
    }

    void tick(int n = 1) { m_session.tick(n); }

    // The trace lines and completed loads noted since the last call, in order.
    std::vector<AppNote> takeNotes() {
        std::vector<AppNote> notes = m_session.takeNotes();
        std::erase_if(notes, [](const AppNote& n) {
            return n.kind != AppNote::Trace && n.kind != AppNote::LoadCompleted;
        });
        return notes;
    }
    // Drops the notes, keeping the trace lines, in order.
    std::vector<std::string> takeTrace() { return m_session.takeTrace(); }

    // The harness's tap point for `object`, on hundredths of a pixel so that a replay written
    // as `tap-at` taps the same point; none when that point no longer reaches it.
    std::optional<StagePoint> tapPoint(const reel::DisplayObject& object) {
        std::optional<StagePoint> p = reel::tapPoint(player(), object);
        if (!p) {
            return std::nullopt;
        }
        p = StagePoint{onGrid(p->x), onGrid(p->y)};
        if (!reel::reaches(player().hitTarget(p->x, p->y), &object)) {
            return std::nullopt;
        }
        return p;
    }

    // Taps `object` through hit testing; false when no point reaches it.
    bool tap(const reel::DisplayObject& object) { return m_session.tap(object); }
    bool tapShellObject(const char* name) {
        reel::DisplayObject* o = shellObject(name);
        return o && shownOnStage(*o) && tap(*o);
    }

    // Shown, with every container above it shown, and on the stage.
    static bool shownOnStage(const reel::DisplayObject& object) {
        const reel::DisplayObject* o = &object;
        for (; o->parent(); o = o->parent()) {
            if (!o->visible()) {
                return false;
            }
        }
        return o->visible() && object.onStage();
    }

  private:
    reel::HeadlessSession m_session;
};

}  // namespace kidney
