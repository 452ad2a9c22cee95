/*
 * Plays a movie by ticks: it builds display objects from a movie's symbols, advances the clips on
 * the stage, runs their frame scripts and keeps sounds and loads in step. A tick places finished
 * loads first, then advances clips and flushes scripts, calls the tick handlers and updates the
 * mixer. Frame scripts wait in one shared queue, which m_scriptDepth and m_advancing keep from
 * being flushed again from within a script or an advance. Loads are prepared as futures, and their
 * results are picked up inside a tick, where the slot's generation decides whether they still
 * count.
 */
#include "runtime/core/player.h"

#include <algorithm>

#include "runtime/load/package_load.h"
#include "runtime/load/worker_pool.h"

namespace reel {

Player::Player(PlayerOptions options)
    : m_options(std::move(options)), m_started(std::chrono::steady_clock::now()) {
    m_stage = std::make_shared<Container>();
    m_stage->m_isStage = true;
    m_stage->m_player = this;
    m_stage->setName("stage");
    // Where an audio device pulls the mix, streams are decoded ahead of it by jobs; headless,
    // each tick's mix decodes what it plays, so that every run sounds the same.
    if (!m_options.mixPerTick) {
        m_mixer.setDecodeJobs(
            [](std::function<void()> job) { WorkerPool::decodes().submit(std::move(job)); });
    }
}

Player::~Player() {
    // Let running loads finish before the slots and movies they refer to go away.
    for (auto& load : m_loads) {
        if (load.result.valid()) {
            load.result.wait();
        }
    }
    // Comes after the waits above, so no prepared movie is pending when the voices stop.
    m_mixer.stopAll();
}

void Player::trace(const std::string& line) {
    if (m_options.trace) {
        m_options.trace(line);
    }
}

int64_t Player::millisecondsSinceStart() const {
    if (m_options.realClock) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - m_started)
            .count();
    }
    // Without the real clock, time follows the tick count, so equal runs read equal times.
    // Multiplying before dividing keeps the total rounding loss under one millisecond instead of
    // letting it grow with the ticks.
    return static_cast<int64_t>(m_tickCount * 1000 / kTicksPerSecond);
}

std::string Player::startMain(const std::string& address) {
    return startMain(readMain(address));
}

// Resolves and prepares the main movie without changing the player, which is left to startMain. A
// failure comes back as a null movie with the error text.
Player::MainRead Player::readMain(const std::string& address) const {
    std::string error;
    auto path = resolveAddress(m_options.packageDir, address, &error);
    if (path.empty()) {
        return {nullptr, address + ": " + error};
    }
    PrepareResult loaded =
        loadMovieFile(path, addressLabel(address), SoundCheck::Stream, m_options.pictureHooks);
    if (!loaded.ok()) {
        return {nullptr, loaded.error()};
    }
    return {LoadedMoviePtr(loaded.movie), {}};
}

// As in the other overloads, an empty string means success; anything else is the message to show.
std::string Player::startMain(MainRead read) {
    return read.movie ? startMain(std::move(read.movie)) : read.error;
}

std::string Player::startMain(MoviePtr def, const std::string& address) {
    PrepareResult loaded = prepareMovie(def, address, SoundCheck::Stream, m_options.pictureHooks);
    if (!loaded.ok()) {
        return loaded.error();
    }
    return startMain(LoadedMoviePtr(loaded.movie));
}

// Turns exceptions from placing into messages. placeMain borrows the movie by reference, so
// `movie` still holds it when a handler reads its address.
std::string Player::startMain(LoadedMoviePtr movie) {
    try {
        return placeMain(movie);
    } catch (const std::bad_alloc&) {
        return movie->address + ": out of memory placing the movie";
    } catch (const std::exception& error) {
        return movie->address + ": cannot place the movie: " + error.what();
    }
}

std::string Player::placeMain(const LoadedMoviePtr& movie) {
    const Movie& def = *movie->def;
    m_stageWidth = def.stageWidth;
    m_stageHeight = def.stageHeight;
    m_mainBytesTotal = m_mainBytesLoaded = def.fileBytes;
    // Null for a root index outside the symbol list, and also for a root that is a picture or a
    // button.
    ClipPtr root = std::dynamic_pointer_cast<Clip>(instantiate(movie, def.rootSymbol, nullptr));
    if (!root) {
        return movie->address + ": the root symbol is not a clip";
    }
    root->m_root = root;
    // Set before start(), because frameEntered compares a clip with m_mainRoot to decide whether
    // the observer hears of its frame. The root is also on the stage by then.
    m_mainRoot = root;
    m_stage->addChild(root);
    root->start();
    runScriptsIfIdle();
    return {};
}

// Builds one symbol's object and returns null for an index out of range. A button's looks are
// built here by recursion, while a clip gets its movie and symbol through init(). `root` is the
// loaded movie's root clip, null while that root itself is being made; the caller then sets
// m_root.
DisplayObjectPtr Player::instantiate(const LoadedMoviePtr& movie, int symbolIndex,
                                     const ClipPtr& root) {
    const Movie& def = *movie->def;
    if (symbolIndex < 0 || static_cast<size_t>(symbolIndex) >= def.symbols.size()) {
        return nullptr;
    }
    const Symbol& symbol = def.symbols[static_cast<size_t>(symbolIndex)];
    switch (symbol.kind) {
        case SymbolKind::Picture: {
            auto picture = std::make_shared<Picture>(movie, &symbol);
            picture->m_player = this;
            return picture;
        }
        case SymbolKind::Button: {
            auto button = std::make_shared<Button>(movie, &symbol);
            button->m_player = this;
            for (size_t i = 0; i < symbol.placements.size(); ++i) {
                const Placement& p = symbol.placements[i];
                DisplayObjectPtr look = instantiate(movie, p.symbol, root);
                if (!look) {
                    // The skipped placement keeps its index: if the second of three fails, the
                    // others still go in at 0 and 2.
                    continue;
                }
                look->setName(p.name);
                look->setVisible(p.visible);
                look->setTakesTaps(p.takesTaps);
                if (p.color) {
                    look->setColorTransform(*p.color);
                }
                look->applyKeyframe(p.at(1));
                button->insertTimelineChild(look, static_cast<int>(i));
                if (Clip* clip = look->asClip()) {
                    clip->start();
                }
            }
            return button;
        }
        case SymbolKind::Clip: {
            ClipPtr clip;
            if (!symbol.className.empty()) {
                // The name qualified by the movie is tried first, so two movies can use the same
                // class name for different classes; the bare name is the fallback. With neither
                // registered, or a factory that returns null, the symbol becomes a plain Clip.
                const ClipFactory* factory = m_classes.find(def.name + "::" + symbol.className);
                if (!factory) {
                    factory = m_classes.find(symbol.className);
                }
                if (factory) {
                    clip = (*factory)();
                }
            }
            if (!clip) {
                clip = std::make_shared<Clip>();
            }
            clip->init(this, movie, &symbol);
            clip->m_root = root;
            return clip;
        }
    }
    return nullptr;
}

// Unlike placeMain, leaves the root off the stage: the caller holds it and decides where it goes.
// Its queued scripts run before this returns, unless a script or an advance is under way.
ClipPtr Player::instantiateRoot(const LoadedMoviePtr& movie) {
    ClipPtr root =
        std::dynamic_pointer_cast<Clip>(instantiate(movie, movie->def->rootSymbol, nullptr));
    if (!root) {
        return nullptr;
    }
    root->m_root = root;
    root->start();
    runScriptsIfIdle();
    return root;
}

// What a placement leaves half made goes with its root; the scripts it queued find no clip and
// are skipped.
ClipPtr Player::placeLoaded(const LoadedMoviePtr& movie, std::string& fault) {
    // Each way of returning null fills `fault`, which deliverLoads puts after the address in its
    // message.
    try {
        ClipPtr root = instantiateRoot(movie);
        if (!root) {
            fault = "the root symbol is not a clip";
        }
        return root;
    } catch (const std::bad_alloc&) {
        fault = "out of memory placing the movie";
    } catch (const std::exception& error) {
        fault = std::string("cannot place the movie: ") + error.what();
    }
    return nullptr;
}

void Player::frameEntered(Clip& clip, int frame) {
    if (clip.hasFrameScript(frame)) {
        queueFrameScript(clip, frame);
    }
    if (m_observer && &clip == m_mainRoot.get()) {
        m_observer->mainFrameChanged(frame);
    }
}

// Queues a script for the frame the clip has just entered. Outside scripts it goes to the back;
// inside one it goes to m_insertAt, ahead of what was already waiting. With A and B waiting, a
// script that queues X and then Y leaves X, Y, A, B.
void Player::queueFrameScript(Clip& clip, int frame) {
    auto self = std::static_pointer_cast<Clip>(clip.shared_from_this());
    if (m_scriptDepth > 0) {
        // A jump inside a frame script: its destination runs right after the current script.
        m_scripts.insert(m_scripts.begin() + static_cast<std::ptrdiff_t>(m_insertAt),
                         {self, frame});
        // Moves past the new entry so that several jumps in one script keep their order.
        ++m_insertAt;
    } else {
        m_scripts.push_back({self, frame});
    }
}

void Player::runScriptsIfIdle() {
    // While a script runs, the flushScripts loop around it picks up new entries; during an
    // advance, advanceAll flushes at its end. Flushing here in either case would run scripts too
    // early.
    if (m_scriptDepth == 0 && !m_advancing) {
        flushScripts();
    }
}

void Player::flushScripts() {
    // Tests the queue afresh on each pass, since a script may add entries.
    while (!m_scripts.empty()) {
        PendingScript next = m_scripts.front();
        m_scripts.pop_front();
        ClipPtr clip = next.clip.lock();
        // A clip that has moved on no longer owes the script: one queued at frame 5 that stands at
        // 9 by its turn is skipped.
        if (!clip || clip->currentFrame() != next.frame) {
            continue;
        }
        // Restored however the script is left: a load that fails while placing a movie (out of
        // memory in a frame script) leaves the player as it was.
        struct Nested {
            Player& player;
            size_t savedInsert;
            ~Nested() {
                --player.m_scriptDepth;
                player.m_insertAt = savedInsert;
            }
        } nested{*this, m_insertAt};
        // The running script is already off the queue, so position 0 is directly behind it.
        m_insertAt = 0;
        ++m_scriptDepth;
        clip->runFrameScript(next.frame);
    }
}

namespace {
// Lists clips depth first, a parent before the clips inside it. Containers that are not clips are
// searched too, so clips nested in them are found.
void collectClips(const Container& box, std::vector<ClipPtr>& out) {
    for (const auto& c : box.children()) {
        if (Clip* clip = c->asClip()) {
            out.push_back(std::static_pointer_cast<Clip>(c));
            collectClips(*clip, out);
        } else if (const Container* inner = c->asContainer()) {
            collectClips(*inner, out);
        }
    }
}
}  // namespace

void Player::advanceAll() {
    // A snapshot of owning pointers: an advance may change the display tree, which must neither
    // upset this loop nor free a clip still to be visited.
    std::vector<ClipPtr> clips;
    collectClips(*m_stage, clips);
    // Holds back runScriptsIfIdle, so scripts start once the whole list has been advanced and see
    // other clips at their new frames.
    m_advancing = true;
    for (const ClipPtr& clip : clips) {
        // A clip that an earlier advance took off the display list, or that came this tick,
        // does not advance.
        if (clip->m_bornTick == m_tickCount || !clip->onStage()) {
            continue;
        }
        clip->advance();
    }
    m_advancing = false;
    flushScripts();
}

void Player::tick() {
    // Counted first, because load due ticks and clip birth ticks are compared with the current
    // number.
    ++m_tickCount;
    deliverLoads();
    advanceAll();
    m_tickHandlers.call();
    refreshSounds();
    m_mixer.feed();
    if (m_options.mixPerTick) {
        constexpr size_t frames = kMixRate / kTicksPerSecond;
        // Two samples for each audio frame.
        m_audioBuffer.resize(frames * 2);
        m_mixer.render(m_audioBuffer.data(), frames);
        if (m_audioSink) {
            m_audioSink(m_audioBuffer.data(), frames);
        }
        // Voices that ended within this render are dropped, and reported to the observer, in the
        // same tick.
        refreshSounds();
    }
}

DisplayObject* Player::hitTarget(double x, double y) {
    return m_stage->hitTest(x, y).target;
}

DisplayObject* Player::tapAt(double x, double y) {
    DisplayObject* target = hitTarget(x, y);
    if (!target) {
        return nullptr;
    }
    // The path from the target up to the stage is fixed, with owning pointers, before any
    // delivery. A handler that removes an object therefore neither frees it nor cuts the path
    // short.
    std::vector<DisplayObjectPtr> chain;
    for (DisplayObject* o = target; o; o = o->parent()) {
        chain.push_back(o->shared_from_this());
    }
    TapEvent event{target, target, x, y};
    for (const auto& o : chain) {
        o->deliverTap(event);
    }
    return target;
}

// Returns null when the clip has no movie or its movie has no sound of that class.
SoundPtr Player::makeSound(const Clip& ofMovie, const std::string& className) {
    const LoadedMoviePtr& movie = ofMovie.movie();
    if (!movie) {
        return nullptr;
    }
    auto it = movie->sounds.find(className);
    if (it == movie->sounds.end()) {
        return nullptr;
    }
    return std::make_shared<Sound>(this, movie, className, it->second);
}

void Player::startSound(const std::string& name, SoundDataPtr data, Clip* owner) {
    // The starting gain is the product of the volumes of the owner and the clips above it: 0.5
    // inside 0.8 gives 0.4. A sound without an owner plays at 1.
    double gain = 1;
    std::weak_ptr<Clip> weakOwner;
    if (owner) {
        weakOwner = std::static_pointer_cast<Clip>(owner->shared_from_this());
        for (DisplayObject* o = owner; o; o = o->parent()) {
            if (const Clip* c = o->asClip()) {
                gain *= c->volume();
            }
        }
    }
    VoiceId id = m_mixer.start(std::move(data), name, gain);
    // The last value records that there was an owner, since an empty weak pointer alone cannot
    // tell "never had one" from "gone".
    m_sounds.push_back({id, name, weakOwner, owner != nullptr});
    if (m_observer) {
        m_observer->soundStarted(name);
    }
}

void Player::startFrameSound(Clip& clip, const std::string& soundClass) {
    const LoadedMoviePtr& movie = clip.movie();
    if (!movie) {
        return;
    }
    auto it = movie->sounds.find(soundClass);
    if (it != movie->sounds.end()) {
        startSound(soundClass, it->second, &clip);
    }
}

void Player::stopSoundsOf(const Clip* clip) {
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        // Testing `owned` first keeps an ownerless sound, whose pointer locks to null, from
        // matching a null `clip`.
        if (it->owned && it->owner.lock().get() == clip) {
            m_mixer.stop(it->id);
            if (m_observer) {
                m_observer->soundStopped(it->name);
            }
            it = m_sounds.erase(it);
        } else {
            ++it;
        }
    }
}

void Player::stopAllSounds() {
    m_mixer.stopAll();
    if (m_observer) {
        for (const auto& s : m_sounds) {
            m_observer->soundStopped(s.name);
        }
    }
    m_sounds.clear();
}

// Drops sounds that have ended or whose owner is gone, stopped or off the stage. For the rest with
// an owner, the gain is worked out again, so a volume changed on any clip above is heard from the
// next refresh.
void Player::refreshSounds() {
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        bool keep = m_mixer.isSounding(it->id);
        if (keep && it->owned) {
            ClipPtr owner = it->owner.lock();
            if (!owner || !owner->isPlaying() || !owner->onStage()) {
                keep = false;
            } else {
                double gain = 1;
                for (DisplayObject* o = owner.get(); o; o = o->parent()) {
                    if (const Clip* c = o->asClip()) {
                        gain *= c->volume();
                    }
                }
                m_mixer.setGain(it->id, gain);
            }
        }
        if (keep) {
            ++it;
            continue;
        }
        m_mixer.stop(it->id);
        if (m_observer) {
            m_observer->soundStopped(it->name);
        }
        it = m_sounds.erase(it);
    }
}

std::vector<SoundingVoice> Player::sounding() {
    refreshSounds();
    return m_mixer.sounding();
}

void Player::startLoad(LoadSlot& slot, const std::string& address) {
    // Makes results of the slot's earlier loads stale; deliverLoads compares this number with the
    // one stored in the pending load.
    ++slot.m_generation;
    slot.m_loading = true;
    if (m_observer) {
        m_observer->loadStarted(address);
    }
    std::future<PrepareResult> result =
        startLoadJob(m_options.packageDir, address, m_options.loadThreads, m_options.pictureHooks);
    // At least one tick, so a load started from a callback in deliverLoads is not due in that same
    // pass. Started in tick 10, it is due at 13 for loadTicks 3 and at 11 for 0 or a negative
    // value.
    uint64_t wait = m_options.loadTicks < 1 ? 1 : static_cast<uint64_t>(m_options.loadTicks);
    m_loads.push_back({std::static_pointer_cast<LoadSlot>(slot.shared_from_this()),
                       slot.m_generation, address, m_tickCount + wait,
                       std::chrono::steady_clock::now(), std::move(result)});
}

size_t Player::readyLoads() const {
    size_t ready = 0;
    for (const PendingLoad& load : m_loads) {
        // Anything but a timeout counts, including a deferred result, which get() would compute on
        // the spot.
        if (load.result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
            ++ready;
        }
    }
    return ready;
}

void Player::failLoad(LoadSlot& slot, const std::string& fault) {
    trace("Load failed: " + fault);
    // Copied because the callback may start another load on this slot, which replaces m_onFail
    // while it runs.
    auto onFail = slot.m_onFail;
    if (onFail) {
        onFail();
        runScriptsIfIdle();
    }
}

// Applies when loadTicks is negative and a deadline is set. A load that is late but already
// finished does not count, so it is still delivered.
bool Player::pastDeadline(const PendingLoad& load) const {
    return m_options.loadDeadline.count() > 0 && m_options.loadTicks < 0 &&
           std::chrono::steady_clock::now() - load.started > m_options.loadDeadline &&
           load.result.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
}

void Player::deliverLoads() {
    // Goes by index because callbacks may append loads. Entries are moved out and erased before
    // any callback runs, and `i` stays put after an erase, as the next entry has slid into its
    // place.
    for (size_t i = 0; i < m_loads.size();) {
        PendingLoad& load = m_loads[i];
        if (pastDeadline(load)) {
            // Nothing waits for its worker any more: what it makes is let go when it is done.
            PendingLoad late = std::move(load);
            m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
            LoadSlotPtr slot = late.slot.lock();
            if (slot && slot->m_generation == late.generation) {
                slot->m_loading = false;
                const int64_t ms = m_options.loadDeadline.count();
                // A deadline of 30000 reads "30 s", one of 1500 reads "1500 ms".
                failLoad(*slot, addressLabel(late.address) + ": not loaded after " +
                                    (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s"
                                                    : std::to_string(ms) + " ms") +
                                    " (its pictures take too long to draw here)");
            }
            continue;
        }
        // With loadTicks at 0 or more, the due tick alone decides and get() below waits for the
        // worker if need be, so delivery falls on the same tick in each run. With a negative
        // value, the load must also have finished.
        bool due =
            m_options.loadTicks >= 0
                ? load.dueTick <= m_tickCount
                : (load.dueTick <= m_tickCount &&
                   load.result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout);
        if (!due) {
            ++i;
            continue;
        }
        PendingLoad done = std::move(load);
        m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
        PrepareResult result = done.result.get();
        LoadSlotPtr slot = done.slot.lock();
        // If the slot loaded A as generation 1 and then B as 2, A's result stops here and
        // m_loading stays true for B.
        if (!slot || slot->m_generation != done.generation) {
            continue;  // dropped or replaced: its completion never arrives
        }
        slot->m_loading = false;
        if (!result.ok()) {
            failLoad(*slot, result.error());
            continue;
        }
        std::string fault;
        ClipPtr root = placeLoaded(result.movie, fault);
        if (!root) {
            failLoad(*slot, addressLabel(done.address) + ": " + fault);
            continue;
        }
        slot->m_content = root;
        if (m_observer) {
            m_observer->loadCompleted(done.address);
        }
        // Copied for the same reason as onFail: the callback may start the slot's next load.
        auto onComplete = slot->m_onComplete;
        if (onComplete) {
            onComplete();
        }
        runScriptsIfIdle();
    }
}

}  // namespace reel
