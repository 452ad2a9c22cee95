#pragma once

// The app on the built package, walked as a child walks it: open a topic with two taps on its
// button, step with the arrows (renografi_sp onward with its own right button), close. Skipped
// while the package has not been built.

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless_app.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"
#include "tools/kidney_monkey/monkey_invariants.h"

namespace kidney::robust {

using kidney::AppNote;

// KIDNEY_PACKAGE_DIR in the environment overrides the build tree's package.
inline std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("KIDNEY_PACKAGE_DIR")) {
        return dir;
    }
    return KIDNEY_PACKAGE_DIR;
}

inline bool havePackage() {
    return std::filesystem::is_regular_file(packageDir() / "shell.reel");
}

#define ROBUST_NEED_PACKAGE()                                                   \
    do {                                                                        \
        if (!::kidney::robust::havePackage()) {                                 \
            GTEST_SKIP() << "no package at " << ::kidney::robust::packageDir(); \
        }                                                                       \
    } while (0)

// A number from the environment, or `fallback`.
inline long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    return *end == '\0' && v > 0 ? v : fallback;
}

// A scratch folder of this test program, removed at the end.
class TempDir {
  public:
    explicit TempDir(const std::string& what) {
        m_path = std::filesystem::temp_directory_path() /
                 ("kidney_" + what + "_" + std::to_string(::getpid()) + "_" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// The app with a walker's hands.
class Child {
  public:
    explicit Child(const std::filesystem::path& package, bool loadThreads = true) {
        reel::HeadlessOptions o;
        o.packageDir = package;
        o.loadThreads = loadThreads;
        m_app = std::make_unique<HeadlessApp>(o);
    }

    HeadlessApp& app() { return *m_app; }
    reel::Player& player() { return m_app->player(); }

    // Starts the app and goes through the title screen's start button to the menu.
    ::testing::AssertionResult toMenu() {
        if (std::string fault = m_app->start(); !fault.empty()) {
            return ::testing::AssertionFailure() << "the app did not start: " << fault;
        }
        m_app->tick();
        if (!m_app->tapShellObject("start_btn") || m_app->shellFrame() != Shell::kMenuFrame) {
            return ::testing::AssertionFailure() << "the start button did not lead to the menu";
        }
        return ::testing::AssertionSuccess();
    }

    // Two taps on the topic's button (1..7), then ticks for its first scene to arrive.
    ::testing::AssertionResult openTopic(int topic) {
        const char* button = topicCatalogue()[static_cast<size_t>(topic - 1)].button;
        if (!m_app->tapShellObject(button) || !m_app->tapShellObject(button)) {
            return ::testing::AssertionFailure() << "no tap reaches " << button;
        }
        m_app->tick(kArrivalTicks);
        return ::testing::AssertionSuccess();
    }

    // Forwards from the scene on view: its own right button where it has one, else the arrow.
    ::testing::AssertionResult stepForward() {
        reel::Clip* scene = sceneOnView();
        const SceneInfo* info = scene ? findScene(monkey::sceneName(*scene)) : nullptr;
        if (info && info->ending == SceneEnding::OwnRightButton) {
            reel::DisplayObject* own = scene->childByName("rightBtn");
            if (!own || !m_app->tap(*own)) {
                return ::testing::AssertionFailure() << "no tap reaches the own right button";
            }
        } else if (!m_app->tapShellObject("rightBtn")) {
            return ::testing::AssertionFailure() << "no tap reaches the right arrow";
        }
        m_app->tick(kArrivalTicks);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult stepBack() {
        if (!m_app->tapShellObject("leftBtn")) {
            return ::testing::AssertionFailure() << "no tap reaches the left arrow";
        }
        m_app->tick(kArrivalTicks);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult close() {
        if (!m_app->tapShellObject("lukke")) {
            return ::testing::AssertionFailure() << "no tap reaches the close button";
        }
        m_app->tick();
        return ::testing::AssertionSuccess();
    }
    bool shown(const char* shellObject) {
        reel::DisplayObject* o = m_app->shellObject(shellObject);
        return o && HeadlessApp::shownOnStage(*o);
    }

    // The scene roots in the three containers, in container order.
    std::vector<reel::Clip*> scenesOnView() {
        std::vector<reel::Clip*> roots;
        for (const char* name : monkey::kSceneContainers) {
            if (reel::Container* box = m_app->shellBox(name)) {
                for (const auto& child : box->children()) {
                    roots.push_back(child->asClip());
                }
            }
        }
        return roots;
    }
    std::vector<std::string> sceneNamesOnView() {
        std::vector<std::string> names;
        for (reel::Clip* c : scenesOnView()) {
            names.push_back(c ? monkey::sceneName(*c) : "?");
        }
        return names;
    }
    // The one scene on view, or null when there is none or more than one.
    reel::Clip* sceneOnView() {
        std::vector<reel::Clip*> roots = scenesOnView();
        return roots.size() == 1 ? roots.front() : nullptr;
    }

    // A load completes one tick after it starts; the rest is margin.
    static constexpr int kArrivalTicks = 3;

  private:
    std::unique_ptr<HeadlessApp> m_app;
};

}  // namespace kidney::robust
