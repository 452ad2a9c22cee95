#pragma once

// One headless run of a movie-based app: a player with deterministic options, the headless app
// runtime, everything the run told the outside in order (trace lines, frames, loads, sounds),
// ticks, and taps through hit testing. The runner, the monkey, the tests and a web front end's
// scripted mode all drive the app through it, so "tap X" means one thing everywhere.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/stage_mapping.h"

namespace reel {

struct HeadlessOptions {
    std::filesystem::path packageDir = ".";
    std::string architecture = AppRuntime::buildArchitecture();
    int loadTicks = 1;
    bool loadThreads = false;
};

// What the app told the outside, in the order it happened.
struct HeadlessNote {
    enum Kind { Trace, Frame, LoadStarted, LoadCompleted, SoundStarted, SoundStopped };
    Kind kind;
    std::string text;  // the trace line, frame number, address or sound class
};

// True when `hit` is `object` or lies inside it.
bool reaches(const DisplayObject* hit, const DisplayObject* object);

// A stage point where a tap reaches `object` (or one of its children): the centre of its
// bounds when hit testing there reaches it, else the first such point of a 49 x 49 grid over
// them, row by row.
std::optional<StagePoint> tapPoint(Player& player, const DisplayObject& object);

class HeadlessSession : private PlayerObserver {
  public:
    explicit HeadlessSession(const HeadlessOptions& options = {});
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    Player& player() { return m_player; }
    const Player& player() const { return m_player; }
    HeadlessAppRuntime& runtime() { return m_runtime; }
    // The session's own pictures: hit tests read them, screenshots draw from them.
    PictureCache& pictures() { return m_pictures; }
    // Times the app asked to quit.
    int quits() const { return m_quits; }

    // Each note goes to `listener` as it happens instead of being kept.
    void setListener(std::function<void(const HeadlessNote&)> listener) {
        m_listener = std::move(listener);
    }
    // Everything noted since the last call.
    std::vector<HeadlessNote> takeNotes() { return std::exchange(m_notes, {}); }
    // The trace lines noted since the last call, in order; the other notes are dropped.
    std::vector<std::string> takeTrace();

    void tick(int n = 1);
    // Taps `object` at tapPoint; false, with no tap, when no point reaches it.
    bool tap(const DisplayObject& object);
    // The class names of the sounds now sounding, sorted.
    std::vector<std::string> soundingNames();

  private:
    void note(HeadlessNote::Kind kind, std::string text);
    void mainFrameChanged(int frame) override;
    void loadStarted(const std::string& address) override;
    void loadCompleted(const std::string& address) override;
    void soundStarted(const std::string& name) override;
    void soundStopped(const std::string& name) override;

    // Declared before the player, whose trace writes into them.
    std::vector<HeadlessNote> m_notes;
    std::function<void(const HeadlessNote&)> m_listener;
    HeadlessAppRuntime m_runtime;
    PictureCache m_pictures;  // before the player, which uses it
    Player m_player;
    int m_quits = 0;
};

}  // namespace reel
