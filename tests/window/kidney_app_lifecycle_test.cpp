// kidney-app's lifecycle through the window backend, under SDL's dummy drivers: on "ARM" the
// back key and going to the background quit it on every screen, in the middle of a scene too;
// on any other architecture they change nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/kidney_app.h"
#include "tests/window/stage_points.h"

namespace kidney {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Only ends a journey that went wrong. Ticks keep the real clock's pace while a scene loads at
// low priority beside the loop, so on a busy machine (or under emulation) reaching a scene can
// take hundreds of ticks: some 300 under qemu with the cores busy, where 480 were once too few.
constexpr uint64_t kTickLimit = 24 * 120;

enum class Screen { Title = 2, Menu = 3, Scene = 4 };

SDL_Event event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e = event(SDL_WINDOWEVENT);
    e.window.event = id;
    return e;
}
SDL_Event keyDown(SDL_Keycode sym) {
    SDL_Event e = event(SDL_KEYDOWN);
    e.key.keysym.sym = sym;
    return e;
}

struct Departure {
    const char* what;
    SDL_Event leave;
    SDL_Event comeBack;  // type 0: none
};

std::vector<Departure> departures() {
    return {
        {"back key", keyDown(SDLK_AC_BACK), SDL_Event{}},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
         windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
         windowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"background", event(SDL_APP_WILLENTERBACKGROUND), event(SDL_APP_DIDENTERFOREGROUND)},
    };
}

// Drives kidney-app through its real input path: each step runs before a tick and returns true
// when done; the window is closed once all steps are done, or at the tick limit.
class Journey {
  public:
    explicit Journey(const std::string& architecture) {
        AppOptions options;
        options.packageDir = KIDNEY_PACKAGE_DIR;
        options.backend.window.width = kWidth;
        options.backend.window.height = kHeight;
        options.backend.architecture = architecture;
        options.trace = [this](const std::string& line) { m_trace.push_back(line); };
        m_app = std::make_unique<KidneyApp>(std::move(options));
    }

    using Step = std::function<bool()>;
    void then(std::string what, Step step) {
        m_steps.push_back({std::move(what), std::move(step)});
    }

    void reach(Screen screen, const std::string& topic = "btn1") {
        if (screen == Screen::Title) {
            waitFor(Screen::Title, 2);
            return;
        }
        reach(Screen::Title);
        click("start_btn");
        waitFor(Screen::Menu, 2);
        if (screen == Screen::Scene) {
            click(topic);
            click(topic);
            waitFor(Screen::Scene, 12);  // and a little way into the scene
        }
    }
    void click(const std::string& path) {
        then("click " + path, [this, path] {
            auto p = test::tapPoint(player(), path);
            if (!p) {
                return false;
            }
            reel::StagePoint at = test::toOutput(player(), *p, kWidth, kHeight);
            SDL_Event e = event(SDL_MOUSEBUTTONDOWN);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
            return m_app->backend().inject(e);
        });
    }
    // Waits until the shell stands on `screen`, then `ticks` more ticks.
    void waitFor(Screen screen, int ticks) {
        auto since = std::make_shared<uint64_t>(0);
        then("reach frame " + std::to_string(static_cast<int>(screen)),
             [this, screen, ticks, since] {
                 if (test::mainFrame(player()) != static_cast<int>(screen)) {
                     *since = 0;
                     return false;
                 }
                 if (*since == 0) {
                     *since = player().tickCount();
                 }
                 return player().tickCount() >= *since + static_cast<uint64_t>(ticks);
             });
    }
    void inject(const SDL_Event& e) {
        then("inject", [this, e] {
            if (e.type != 0) {
                m_app->backend().inject(e);
            }
            m_injectedAt = player().tickCount();
            return true;
        });
    }
    void expectStillOn(Screen screen) {
        then("check", [this, screen] {
            EXPECT_EQ(test::mainFrame(player()), static_cast<int>(screen));
            EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "keep-awake is set on every architecture";
            return true;
        });
    }

    reel::LoopEnd run() {
        StartResult started = m_app->start();
        EXPECT_EQ(started.message, "");
        if (started.fault != StartResult::Fault::None) {
            return reel::LoopEnd::WindowClosed;
        }
        m_app->backend().setTickObserver([this](uint64_t tick) {
            while (m_next < m_steps.size() && m_steps[m_next].run()) {
                ++m_next;
            }
            if (m_next == m_steps.size() || tick >= kTickLimit) {
                m_app->backend().inject(event(SDL_QUIT));
            }
        });
        return m_app->run();
    }

    reel::Player& player() { return m_app->player(); }
    KidneyApp& app() { return *m_app; }
    // What the journey was doing when it ended: "done" when it got to its end.
    std::string reached() const { return m_next < m_steps.size() ? m_steps[m_next].what : "done"; }
    uint64_t injectedAt() const { return m_injectedAt; }
    const std::vector<std::string>& trace() const { return m_trace; }

  private:
    std::unique_ptr<KidneyApp> m_app;
    struct Named {
        std::string what;
        Step run;
    };
    std::vector<Named> m_steps;
    size_t m_next = 0;
    uint64_t m_injectedAt = 0;
    std::vector<std::string> m_trace;
};

// Loads the app starts.
struct LoadsSeen : reel::PlayerObserver {
    std::vector<std::string> started;
    void loadStarted(const std::string& address) override { started.push_back(address); }
};

bool havePackage() {
    return std::filesystem::is_regular_file(std::filesystem::path(KIDNEY_PACKAGE_DIR) /
                                            kShellMovie);
}

void armQuitsOn(Screen screen) {
    if (!havePackage()) {
        GTEST_SKIP() << "no app package in " << KIDNEY_PACKAGE_DIR;
    }
    for (const Departure& d : departures()) {
        SCOPED_TRACE(d.what);
        Journey journey("ARM");
        journey.reach(screen);
        journey.inject(d.leave);
        journey.then("quit", [] { return false; });  // only the app's quit ends this run
        EXPECT_EQ(journey.run(), reel::LoopEnd::AppQuit) << "at: " << journey.reached();
        EXPECT_EQ(test::mainFrame(journey.player()), static_cast<int>(screen));
        // At once: the event is read before the tick that follows it.
        EXPECT_EQ(journey.player().tickCount(), journey.injectedAt());
    }
}

TEST(KidneyAppLifecycle, OnArmTheBackKeyAndTheBackgroundQuitOnTheTitleScreen) {
    armQuitsOn(Screen::Title);
}
TEST(KidneyAppLifecycle, OnArmTheBackKeyAndTheBackgroundQuitOnTheMenu) {
    armQuitsOn(Screen::Menu);
}
TEST(KidneyAppLifecycle, OnArmTheBackKeyAndTheBackgroundQuitInTheMiddleOfAScene) {
    armQuitsOn(Screen::Scene);
}

TEST(KidneyAppLifecycle, ElsewhereTheBackKeyAndTheBackgroundChangeNothing) {
    if (!havePackage()) {
        GTEST_SKIP() << "no app package in " << KIDNEY_PACKAGE_DIR;
    }
    for (const char* architecture : {"x86_64", "arm"}) {
        SCOPED_TRACE(architecture);
        Journey journey(architecture);
        auto departAndReturn = [&](Screen screen) {
            for (const Departure& d : departures()) {
                journey.inject(d.leave);
                journey.inject(d.comeBack);
            }
            journey.waitFor(screen, 3);
            journey.expectStillOn(screen);
        };
        journey.reach(Screen::Title);
        departAndReturn(Screen::Title);
        journey.click("start_btn");
        journey.waitFor(Screen::Menu, 2);
        departAndReturn(Screen::Menu);
        journey.click("btn1");
        journey.click("btn1");
        journey.waitFor(Screen::Scene, 12);
        departAndReturn(Screen::Scene);
        EXPECT_EQ(journey.run(), reel::LoopEnd::WindowClosed);
        EXPECT_EQ(journey.reached(), "done");
    }
}

}  // namespace
}  // namespace kidney

namespace kidney {
namespace {

// While the title shows, a scene is loaded once off the loop's thread and let go, so that the
// first scene a child opens loads as the later ones do: no load of the app's, no trace line, no
// movie held afterwards.
TEST(KidneyAppWarmUp, LoadsAScenePastTheAppAndLetsItGo) {
    if (!havePackage()) {
        GTEST_SKIP() << "no app package in " << KIDNEY_PACKAGE_DIR;
    }
    Journey journey("x86_64");
    LoadsSeen loads;
    journey.then("watch", [&] {
        journey.player().setObserver(&loads);
        return true;
    });
    journey.reach(Screen::Title);
    journey.then("warmed up", [&] { return journey.app().warmedUp(); });
    // The workers the load handed its next frames' rasters and its sounds' heads to hold the
    // scene while they work on it, and may still be at it when the load itself is done: the
    // scene goes once they are (this ends at the tick limit, failing, if it never does).
    journey.then("the scene let go", [&] { return reel::LoadedMovie::liveCount() == 1; });
    journey.then("check", [&] {
        EXPECT_EQ(reel::LoadedMovie::liveCount(), 1u) << "the shell alone";
        EXPECT_EQ(journey.player().pendingLoads(), 0u);
        return true;
    });
    EXPECT_EQ(journey.run(), reel::LoopEnd::WindowClosed);
    EXPECT_EQ(journey.reached(), "done");
    EXPECT_TRUE(loads.started.empty());
    EXPECT_TRUE(journey.trace().empty()) << journey.trace().front();
    journey.player().setObserver(nullptr);
}

}  // namespace
}  // namespace kidney
