#pragma once

// kidney-app: the app's shell movie played in a window, with sound, touch and mouse.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/package_watch.h"
#include "app/scene_frames.h"
#include "app/scene_jump.h"
#include "platform/sdl/sdl_backend.h"
#include "runtime/core/player.h"
#include "runtime/render/picture_cache.h"

namespace kidney {

inline constexpr const char* kShellMovie = "shell.reel";

// Where the package is looked for, in order: the folder given (only that one, when given), else
// `package` next to the executable (the build tree), else the installed data folder relative to
// the executable (`../share/kidney-app/package`), else the one the build installs to, else the
// one of the Debian package.
std::vector<std::filesystem::path> packageCandidates(const std::filesystem::path& given);
// The first candidate holding a shell movie; empty when none does, with `lookedIn` listing them.
std::filesystem::path findPackage(const std::filesystem::path& given, std::string& lookedIn);

struct AppOptions {
    std::filesystem::path packageDir;
    reel::SdlBackendOptions backend;
    // Where the debug trace goes; standard error when empty.
    std::function<void(const std::string&)> trace;
    // Opens straight into this scene, as if its topic were opened and stepped to it.
    std::string startScene;
    // Reloads the scene on view when the package's movie files change, at the frames it was
    // at; where the package is the build tree's own, rebuilds it when assets/ changes.
    bool watch = false;
    // Draws every tap area and its instance name over the picture.
    bool showHits = false;
};

struct StartResult {
    enum class Fault { None, NoDisplay, ShellMovie, NoScene };
    Fault fault = Fault::None;
    std::string message;    // the fault, one line
    std::string soundNote;  // set when the app plays without a sound device
};

class KidneyApp {
  public:
    explicit KidneyApp(AppOptions options);
    ~KidneyApp();
    KidneyApp(const KidneyApp&) = delete;
    KidneyApp& operator=(const KidneyApp&) = delete;

    // Opens the window and the sound, registers the app's classes and starts the shell movie.
    StartResult start();
    // Plays until the app quits or its window is closed.
    reel::LoopEnd run();

    reel::Player& player() { return *m_player; }
    reel::SdlBackend& backend() { return *m_backend; }
    // Whether the warm-up the title starts (see warm_up.h) has been done, its scene loaded.
    bool warmedUp() const {
        return m_warmUp.valid() &&
               m_warmUp.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               m_warmUp.get();
    }

  private:
    // Opens the display while `shell` reads the shell movie (and rasterises its title once the
    // window's size is known); the display's fault, empty when it opened.
    std::string openDisplayReadingShell(std::future<reel::Player::MainRead>& shell);
    // --watch: the package's movie files watched, and the build tree's assets where it is one.
    void startWatching();
    // What the app does from the window's loop: the warm-up after the first frame, the tick
    // observer a jump or a watch needs, the tap areas drawn over each frame with --show-hits.
    void hookIntoLoop();
    void onTick(uint64_t ticks);
    void reloadChanged();
    void rebuildChanged();
    void note(const std::string& line) const;

    AppOptions m_options;
    std::optional<SceneJump> m_jump;
    std::optional<PackageWatch> m_watch;
    std::optional<SourceWatch> m_sources;
    std::optional<BackgroundBuild> m_rebuild;
    bool m_rebuildAgain = false;  // sources changed while a rebuild ran
    std::optional<SceneFrames> m_frames;
    // The pictures the window draws, the player's loads rasterise and its hit tests read: they
    // outlive both. The player outlives the backend: the audio thread reads the player's mixer
    // until the backend closes the device.
    reel::PictureCache m_pictures;
    std::unique_ptr<reel::Player> m_player;
    std::unique_ptr<reel::SdlBackend> m_backend;
    std::shared_future<bool> m_warmUp;  // see warm_up.h
};

}  // namespace kidney
