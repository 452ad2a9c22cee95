#pragma once

// A small shell movie and a small package of the 29 scene movies, built in code, and a player
// that runs them with the app's classes: enough of each movie for the shell and the scene
// contract, none of the hotspot or activity content.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "runtime/movie/movie_reader.h"
#include "scenes/scene_catalogue.h"
#include "shell/app_classes.h"
#include "shell/shell.h"
#include "tests/runtime/movie_builder.h"

namespace kidney::test {

using reel::test::MovieBuilder;

// KIDNEY_PACKAGE_DIR in the environment overrides the build tree's package.
inline std::filesystem::path realPackageDir() {
    if (const char* dir = std::getenv("KIDNEY_PACKAGE_DIR")) {
        return dir;
    }
    return KIDNEY_PACKAGE_DIR;
}

inline bool haveRealPackage() {
    return std::filesystem::is_regular_file(realPackageDir() / "shell.reel");
}

// Narration and intro lengths of the small shell movie.
inline constexpr int kMenuNarrationFrames = 30;
inline constexpr int kIntroFrames = 200;

// The shell movie: every object the shell's code reaches, on the frames where the content places
// them. Buttons are 80 x 60 and stand apart, so a tap on one reaches only it.
inline reel::LoadedMoviePtr smallShellMovie() {
    MovieBuilder b("shell");
    int root = b.clip("root", 4, "Shell");
    int look = b.picture("look", {-40, -30, 80, 60});
    auto button = [&](const std::string& id) { return b.button(id, {-40, -30, 80, 60}); };
    auto clipWithLook = [&](const std::string& id, int frames, const std::string& cls = {}) {
        int c = b.clip(id, frames, cls);
        b.place(c, look, "", 1, frames);
        return c;
    };
    auto hidden = [](reel::Placement& p) { p.visible = false; };

    // Title screen.
    b.place(root, button("om"), "m_om_btn", 2, 2, 100, 700);
    b.place(root, button("indhold"), "m_indhold_btn", 2, 2, 250, 700);
    b.place(root, button("bruger"), "m_bruger_btn", 2, 2, 400, 700);
    b.place(root, clipWithLook("start", 1), "start_btn", 2, 2, 512, 600);
    for (const char* name : {"omOverlay", "indholdOverlay", "brugerOverlay"}) {
        hidden(b.place(root, b.clip(name, 1), name, 2, 2));
    }
    int content = b.clip("content", 4);
    b.action(content, 1, reel::FrameActionKind::Stop);
    b.place(content, button("content_luk"), "contentBtn", 1, 4, 0, 0);
    hidden(b.place(root, content, "content", 2, 2, 900, 100));
    int intro = b.clip("intro", kIntroFrames);
    b.frameSound(intro, 1, "Intro_lyd");
    b.action(intro, kIntroFrames, reel::FrameActionKind::Stop);
    b.place(root, intro, "intro_lyd", 2, 2);

    // Topic menu.
    for (int i = 1; i <= 7; ++i) {
        b.place(root, button("topic" + std::to_string(i)), "btn" + std::to_string(i), 3, 3,
                100 + 110 * (i - 1), 200);
    }
    b.place(root, button("info"), "info_btn", 3, 3, 60, 60);
    hidden(b.place(root, button("pil"), "play_pil", 3, 3, 100, 200));
    int lyd = b.clip("menu_lyd", kMenuNarrationFrames);
    b.action(lyd, 1, reel::FrameActionKind::Stop);
    b.frameSound(lyd, 2, "Menu_lyd");
    b.action(lyd, kMenuNarrationFrames, reel::FrameActionKind::Stop);
    b.place(root, lyd, "lyd", 3, 3);

    // Scene player, one object across frames 3 and 4.
    hidden(b.place(root, b.clip("dark", 1), "darkBg", 3, 4));
    for (const char* name : {"target", "target2", "target_taske"}) {
        b.place(root, b.clip(name, 1), name, 3, 4);
    }
    int fader = b.clip("fader", 16);
    b.action(fader, 1, reel::FrameActionKind::Stop);
    b.action(fader, 16, reel::FrameActionKind::GotoAndStop, 1);
    b.place(root, fader, "fader", 3, 4);
    hidden(b.place(root, b.clip("pello", 1), "pello_figur", 3, 4, 60, 700));
    hidden(b.place(root, b.clip("ingen", 1), "noscene", 3, 4));
    for (auto [name, x] : {std::pair{"rightBtn", 964.0}, {"leftBtn", 60.0}}) {
        int arrow = clipWithLook(std::string("arrow_") + name, 10);
        b.action(arrow, 1, reel::FrameActionKind::Stop);
        b.action(arrow, 10, reel::FrameActionKind::GotoAndStop, 1);
        hidden(b.place(root, arrow, name, 3, 4, x, 384));
    }
    int close = clipWithLook("luk", 10, "lukkeknap_mc");
    b.action(close, 1, reel::FrameActionKind::Stop);
    hidden(b.place(root, close, "lukke", 3, 4, 964, 60));

    b.sound("Intro_lyd", 3);
    b.sound("Menu_lyd", 1);
    for (int i = 1; i <= 7; ++i) {
        b.sound("AppSound0" + std::to_string(i), 1);
    }
    b.sound("Hej_igen", 1);
    return b.build(root);
}

// A scene movie: its root timeline of class SceneRoot holding a plain main clip `film` (none in
// the two activity scenes that have no named one), the film scenes' self-stopping clips with a
// few frames past their stop, and renografi_sp's own right button.
inline reel::Movie smallSceneMovie(const SceneInfo& scene) {
    MovieBuilder b(std::string(scene.name));
    int root = b.clip("root", 10, "SceneRoot");
    int look = b.picture("look", {-40, -30, 80, 60});
    bool filmStops = false;
    for (const FixedStopClip& c : fixedStopClips()) {
        filmStops = filmStops || (c.scene == scene.name && c.instance == "film");
    }
    if (scene.hasMainClip() && !filmStops) {
        int film = b.clip("film", 40);
        b.place(film, look, "", 1, 40, 512, 384);
        b.place(root, film, "film", 1, 10);
    } else if (!scene.hasMainClip()) {
        b.place(root, b.clip("page", 1), "", 1, 10);
    }
    for (const FixedStopClip& c : fixedStopClips()) {
        if (c.scene == scene.name) {
            int clip = b.clip(std::string(c.className), c.frame + 5, std::string(c.className));
            b.place(root, clip, std::string(c.instance), 1, 10);
        }
    }
    if (scene.ending == SceneEnding::OwnRightButton) {
        int own = b.clip("videre", 1);
        b.place(own, look, "", 1, 1);
        b.place(root, own, "rightBtn", 1, 10, 964, 500);
    }
    return *b.build(root)->def;
}

// The 29 small scene movies written once into a folder of their own for this test program.
inline const std::filesystem::path& smallPackageDir() {
    struct Package {
        std::filesystem::path dir;
        Package() {
            dir = std::filesystem::temp_directory_path() /
                  ("kidney_shell_test_" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir / "scenes");
            for (const SceneInfo& scene : sceneCatalogue()) {
                std::string fault =
                    reel::writeMovieFile(smallSceneMovie(scene), dir / sceneAddress(scene.name));
                if (!fault.empty()) {
                    throw std::runtime_error(fault);
                }
            }
        }
        ~Package() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static Package package;
    return package.dir;
}

// The app on the headless harness: the shell movie started with the app's classes.
class ShellPlayer {
  public:
    explicit ShellPlayer(std::string architecture = "x86_64",
                         std::filesystem::path package = smallPackageDir(), int loadTicks = 1)
        : m_session({std::move(package), std::move(architecture), loadTicks}) {
        m_session.setListener([this](const reel::HeadlessNote& note) {
            if (note.kind == reel::HeadlessNote::Trace) {
                m_trace.push_back(note.text);
            }
        });
        registerAppClasses(m_session.player().classes(), m_session.runtime());
    }

    // Starts the small shell movie, or the package's own with `fromPackage`.
    void start(bool fromPackage = false) {
        std::string fault =
            fromPackage ? player().startMain("shell.reel") : player().startMain(smallShellMovie());
        if (!fault.empty()) {
            throw std::runtime_error(fault);
        }
    }

    reel::Player& player() { return m_session.player(); }
    reel::HeadlessAppRuntime& app() { return m_session.runtime(); }
    int quits() const { return m_session.quits(); }
    Shell& shell() {
        auto* s = dynamic_cast<Shell*>(player().mainRoot().get());
        if (!s) {
            throw std::runtime_error("the main movie's root is no Shell");
        }
        return *s;
    }

    void tick(int n = 1) { m_session.tick(n); }

    reel::DisplayObject& object(const std::string& name) {
        reel::DisplayObject* o = shell().childByName(name);
        if (!o) {
            throw std::runtime_error("no object " + name + " on frame " +
                                     std::to_string(shell().currentFrame()));
        }
        return *o;
    }
    reel::Container& box(const std::string& name) { return *object(name).asContainer(); }
    bool shown(const std::string& name) { return object(name).visible(); }

    // Taps `o` where the harness finds a point that reaches it; false, with no tap, when none.
    bool tap(reel::DisplayObject& o) { return m_session.tap(o); }
    bool tap(const std::string& name) { return tap(object(name)); }

    // From the launch to the menu, through the start button.
    void toMenu() {
        start();
        tick();
        if (!tap("start_btn") || shell().currentFrame() != Shell::kMenuFrame) {
            throw std::runtime_error("the start button did not lead to the menu");
        }
    }
    // Taps topic `n` (1..7) twice and lets its first scene arrive.
    void openTopic(int n) {
        const std::string button = "btn" + std::to_string(n);
        if (!tap(button) || !tap(button)) {
            throw std::runtime_error("no tap reaches " + button);
        }
        tick();
    }

    // The names of the scene movies in `container`, bottom first.
    std::vector<std::string> scenesIn(const std::string& container) {
        std::vector<std::string> names;
        for (const auto& child : box(container).children()) {
            const reel::Clip* clip = child->asClip();
            names.push_back(clip && clip->movie() ? clip->movie()->def->name : "?");
        }
        return names;
    }
    // Every scene on view, as "container:scene" in container order.
    std::vector<std::string> onView() {
        std::vector<std::string> all;
        for (const char* c : {"target", "target2", "target_taske"}) {
            for (const std::string& s : scenesIn(c)) {
                all.push_back(std::string(c) + ":" + s);
            }
        }
        return all;
    }

    std::vector<std::string>& trace() { return m_trace; }
    bool traced(const std::string& line) const {
        return std::find(m_trace.begin(), m_trace.end(), line) != m_trace.end();
    }
    size_t tracedCount(const std::string& line) const {
        return static_cast<size_t>(std::count(m_trace.begin(), m_trace.end(), line));
    }
    std::vector<std::string> sounding() { return m_session.soundingNames(); }

  private:
    // Declared before the session, whose trace writes into it.
    std::vector<std::string> m_trace;
    reel::HeadlessSession m_session;
};

}  // namespace kidney::test
