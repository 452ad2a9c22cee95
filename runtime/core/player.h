#pragma once

// The player: one thread runs everything the app sees. A tick delivers due load completions,
// advances every playing clip on the display list (parents before children), runs the frame
// scripts of the frames entered, runs the per-tick handlers, then updates sounds and output.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/class_registry.h"
#include "runtime/core/handler_list.h"
#include "runtime/core/load_slot.h"
#include "runtime/core/sound.h"
#include "runtime/display/clip.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/sound/mixer.h"

namespace reel {

inline constexpr int kTicksPerSecond = 24;

struct PlayerOptions {
    std::filesystem::path packageDir = ".";
    // Milliseconds since start from the tick count (repeatable) or from the real clock.
    bool realClock = false;
    // A load completes this many ticks after it starts; -1: at the first tick after it is ready.
    int loadTicks = 1;
    // False: loads run on the player's thread when due (deterministic unit tests).
    bool loadThreads = true;
    std::function<void(const std::string&)> trace;
    // True headless: each tick mixes 1/24 s, so sounds end in tick time. False where an audio
    // device pulls the mix on its own thread.
    bool mixPerTick = true;
    // What drawing, the layer above the stage, does for it (see usePictureCache): what loads do
    // with their movies' pictures, and whether a picture's pixel at its own point (x, y) is drawn,
    // so that a tap lands on what is shown. Without the latter a picture takes taps anywhere in
    // its bounds.
    PictureHooksPtr pictureHooks;
    std::function<bool(const Picture&, double x, double y)> pictureOpaqueAt;
    // Where a person waits for loads (a window, a page): a load not ready this long after it
    // started fails as a broken file does, one trace line and no completion, however long its
    // worker would still take. Zero: no deadline, as in repeatable runs, whose guard against a
    // movie too costly to prepare is what its pictures are counted to cost.
    std::chrono::milliseconds loadDeadline{0};
};

// Generous: a scene of the package loads in well under a second here, and a movie the checks
// accept draws all its pictures within seconds on one core; a slow device several times slower
// still has room.
inline constexpr std::chrono::seconds kLoadDeadline{30};

// Options that make a run repeatable, as headless runs and tests want them: milliseconds from
// the tick count, loads on the player's thread when due, each tick mixing its 1/24 s.
inline PlayerOptions deterministicOptions(std::filesystem::path packageDir = ".",
                                          int loadTicks = 1) {
    PlayerOptions o;
    o.packageDir = std::move(packageDir);
    o.realClock = false;
    o.loadTicks = loadTicks;
    o.loadThreads = false;
    o.mixPerTick = true;
    return o;
}

// Options of a front end a person uses (a window, a page): milliseconds from the real clock,
// loads on loader threads delivered at the first tick after they are ready (never waited for),
// and the mix pulled by an audio device on its own thread.
inline PlayerOptions interactiveOptions(std::filesystem::path packageDir = ".") {
    PlayerOptions o;
    o.packageDir = std::move(packageDir);
    o.realClock = true;
    o.loadTicks = -1;
    o.loadThreads = true;
    o.mixPerTick = false;
    o.loadDeadline = kLoadDeadline;
    return o;
}

// Notifications for tools that watch a run; the app does not use them.
class PlayerObserver {
  public:
    virtual ~PlayerObserver() = default;
    virtual void mainFrameChanged(int /*frame*/) {}
    virtual void loadStarted(const std::string& /*address*/) {}
    virtual void loadCompleted(const std::string& /*address*/) {}
    virtual void soundStarted(const std::string& /*name*/) {}
    virtual void soundStopped(const std::string& /*name*/) {}
};

class Player {
  public:
    explicit Player(PlayerOptions options = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    ClassRegistry& classes() { return m_classes; }
    const PlayerOptions& options() const { return m_options; }
    void setObserver(PlayerObserver* observer) { m_observer = observer; }

    // Reads the main movie (synchronously) and puts its root timeline on the stage.
    // Returns an empty string on success, else one line naming the file and the fault.
    std::string startMain(const std::string& address);
    // Puts an already read (or already prepared) movie on the stage as the main movie.
    std::string startMain(MoviePtr movie, const std::string& address);
    std::string startMain(LoadedMoviePtr movie);
    // startMain(address) in two halves, so that the reading can go on beside other work: the
    // read and preparation, which touch nothing of the player (any thread), then the placing.
    struct MainRead {
        LoadedMoviePtr movie;
        std::string error;  // when `movie` is null
    };
    MainRead readMain(const std::string& address) const;
    std::string startMain(MainRead read);
    ClipPtr mainRoot() const { return m_mainRoot; }
    uint64_t mainBytesTotal() const { return m_mainBytesTotal; }
    uint64_t mainBytesLoaded() const { return m_mainBytesLoaded; }

    Container& stage() { return *m_stage; }
    int stageWidth() const { return m_stageWidth; }
    int stageHeight() const { return m_stageHeight; }

    void tick();
    uint64_t tickCount() const { return m_tickCount; }
    int64_t millisecondsSinceStart() const;

    // Hit tests the stage at (x, y) and delivers the tap; returns the target, or null.
    DisplayObject* tapAt(double x, double y);
    DisplayObject* hitTarget(double x, double y);

    template <class T>
    void addTickHandler(T* owner, void (T::*method)()) {
        m_tickHandlers.add(HandlerKey::make(owner, method), OwnerGuard::of(owner),
                           [owner, method] { (owner->*method)(); });
    }
    template <class T>
    void removeTickHandler(T* owner, void (T::*method)()) {
        m_tickHandlers.remove(HandlerKey::make(owner, method));
    }

    void trace(const std::string& line);

    // Sounds.
    SoundPtr makeSound(const Clip& ofMovie, const std::string& className);
    void stopAllSounds();
    std::vector<SoundingVoice> sounding();
    Mixer& mixer() { return m_mixer; }
    // Headless output: with mixPerTick, each tick's 1/24 s of the mix is handed here.
    void setAudioSink(std::function<void(const float*, size_t)> sink) {
        m_audioSink = std::move(sink);
    }

    // Loads.
    LoadSlotPtr newLoadSlot() { return std::make_shared<LoadSlot>(this); }
    size_t pendingLoads() const { return m_loads.size(); }
    // The pending loads whose movie is ready, so that a tick (the next, or a later one when
    // loads wait a number of ticks) delivers them without waiting.
    size_t readyLoads() const;

    // Places a symbol of a movie as a new object (a clip enters its frame 1).
    DisplayObjectPtr instantiate(const LoadedMoviePtr& movie, int symbol, const ClipPtr& root);
    ClipPtr instantiateRoot(const LoadedMoviePtr& movie);

  private:
    friend class Clip;
    friend class LoadSlot;
    friend class Sound;

    struct PendingScript {
        std::weak_ptr<Clip> clip;
        int frame;
    };
    struct ActiveSound {
        VoiceId id;
        std::string name;
        std::weak_ptr<Clip> owner;
        bool owned;
    };
    struct PendingLoad {
        std::weak_ptr<LoadSlot> slot;
        uint64_t generation;
        std::string address;
        uint64_t dueTick;
        std::chrono::steady_clock::time_point started;
        // A unique future: taking the result moves the movie out, so no worker's leftover
        // reference to the shared state keeps it alive.
        std::future<PrepareResult> result;
    };

    std::string placeMain(const LoadedMoviePtr& movie);
    // The root of a loaded movie placed, or null with `fault` set; never throws.
    ClipPtr placeLoaded(const LoadedMoviePtr& movie, std::string& fault);
    void queueFrameScript(Clip& clip, int frame);
    void runScriptsIfIdle();
    void flushScripts();
    void advanceAll();
    void deliverLoads();
    // Whether a load has waited past the deadline of PlayerOptions and is not ready yet.
    bool pastDeadline(const PendingLoad& load) const;
    // A failed load: its one trace line, then the slot's failure handler.
    void failLoad(LoadSlot& slot, const std::string& fault);
    void startLoad(LoadSlot& slot, const std::string& address);
    void startSound(const std::string& name, SoundDataPtr data, Clip* owner);
    void startFrameSound(Clip& clip, const std::string& soundClass);
    void stopSoundsOf(const Clip* clip);
    void refreshSounds();
    void frameEntered(Clip& clip, int frame);

    PlayerOptions m_options;
    ClassRegistry m_classes;
    PlayerObserver* m_observer = nullptr;
    std::shared_ptr<Container> m_stage;
    ClipPtr m_mainRoot;
    int m_stageWidth = 1024;
    int m_stageHeight = 768;
    uint64_t m_mainBytesTotal = 0;
    uint64_t m_mainBytesLoaded = 0;

    uint64_t m_tickCount = 0;
    std::chrono::steady_clock::time_point m_started;

    std::deque<PendingScript> m_scripts;
    size_t m_insertAt = 0;
    int m_scriptDepth = 0;
    bool m_advancing = false;

    HandlerList<> m_tickHandlers;

    Mixer m_mixer;
    std::vector<ActiveSound> m_sounds;
    std::function<void(const float*, size_t)> m_audioSink;
    std::vector<float> m_audioBuffer;

    std::vector<PendingLoad> m_loads;
};

}  // namespace reel
