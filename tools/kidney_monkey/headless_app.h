#pragma once

// The app headless, as kidney-run starts it: a player on the package, the platform's headless
// runtime, the app's classes and the shell movie. It records, in order, every trace line and
// every load that completed, and finds stage points where a tap reaches a given object. Shared
// by kidney-monkey, the robustness tests and the benchmarks.

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

namespace kidney::monkey {

struct AppOptions {
    std::filesystem::path packageDir;
    std::string architecture = "x86_64";
    int loadTicks = 1;
    bool loadThreads = true;
};

// What the app told the outside, in the order it happened.
struct AppNote {
    enum Kind { Trace, LoadCompleted };
    Kind kind;
    std::string text;
};

struct StagePoint {
    double x = 0;
    double y = 0;
};

// Hundredths of a pixel: points written as runner commands read back exactly.
inline double onGrid(double v) {
    return std::round(v * 100) / 100;
}

class HeadlessApp : private reel::PlayerObserver {
  public:
    explicit HeadlessApp(const AppOptions& options)
        : m_runtime(options.architecture), m_player(playerOptions(options, m_notes)) {
        m_player.setObserver(this);
        m_runtime.setOnQuit([this] { m_quit = true; });
        registerAppClasses(m_player.classes(), m_runtime);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Starts the shell movie; empty on success, else the one line that says why not.
    std::string start() { return m_player.startMain("shell.reel"); }

    reel::Player& player() { return m_player; }
    reel::HeadlessAppRuntime& runtime() { return m_runtime; }
    bool quit() const { return m_quit; }

    Shell* shell() const { return dynamic_cast<Shell*>(m_player.mainRoot().get()); }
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

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            m_player.tick();
        }
    }

    // Everything noted since the last call.
    std::vector<AppNote> takeNotes() { return std::exchange(m_notes, {}); }
    // Drops the notes, keeping the trace lines, in order.
    std::vector<std::string> takeTrace() {
        std::vector<std::string> lines;
        for (AppNote& n : takeNotes()) {
            if (n.kind == AppNote::Trace) {
                lines.push_back(std::move(n.text));
            }
        }
        return lines;
    }

    // A point where hit testing gives a tap to `object` or to one of its children: its centre,
    // else the first such point of a `grid` x `grid` raster over its bounds.
    std::optional<StagePoint> tapPoint(const reel::DisplayObject& object, int grid = 8) {
        const reel::Rect b = object.stageBounds();
        if (!(b.width > 0 && b.height > 0)) {
            return std::nullopt;
        }
        auto tryAt = [&](double x, double y) -> std::optional<StagePoint> {
            StagePoint p{onGrid(x), onGrid(y)};
            if (reaches(m_player.hitTarget(p.x, p.y), &object)) {
                return p;
            }
            return std::nullopt;
        };
        if (auto p = tryAt(b.x + b.width / 2, b.y + b.height / 2)) {
            return p;
        }
        for (int j = 0; j < grid; ++j) {
            for (int i = 0; i < grid; ++i) {
                if (auto p = tryAt(b.x + b.width * (i + 0.5) / grid,
                                   b.y + b.height * (j + 0.5) / grid)) {
                    return p;
                }
            }
        }
        return std::nullopt;
    }

    // Taps `object` through hit testing; false when no point reaches it.
    bool tap(const reel::DisplayObject& object) {
        std::optional<StagePoint> p = tapPoint(object, 24);
        if (!p) {
            return false;
        }
        m_player.tapAt(p->x, p->y);
        return true;
    }
    bool tapShellObject(const char* name) {
        reel::DisplayObject* o = shellObject(name);
        return o && shownOnStage(*o) && tap(*o);
    }

    static bool reaches(const reel::DisplayObject* hit, const reel::DisplayObject* object) {
        for (const reel::DisplayObject* o = hit; o; o = o->parent()) {
            if (o == object) {
                return true;
            }
        }
        return false;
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
    static reel::PlayerOptions playerOptions(const AppOptions& options,
                                             std::vector<AppNote>& notes) {
        reel::PlayerOptions o;
        o.packageDir = options.packageDir;
        o.loadTicks = options.loadTicks;
        o.loadThreads = options.loadThreads;
        o.trace = [&notes](const std::string& line) { notes.push_back({AppNote::Trace, line}); };
        return o;
    }
    void loadCompleted(const std::string& address) override {
        m_notes.push_back({AppNote::LoadCompleted, address});
    }

    // Declared before the player, whose trace writes into it.
    std::vector<AppNote> m_notes;
    reel::HeadlessAppRuntime m_runtime;
    reel::Player m_player;
    bool m_quit = false;
};

}  // namespace kidney::monkey
