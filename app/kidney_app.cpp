/*
 * Runs the shell movie in an SDL window, from finding the package folder to the work done on the
 * loop's ticks. start() must succeed before run(): it opens the display while a second thread
 * reads the movie, then sound, classes and movie follow, and hooks are placed in the backend's
 * loop. From then on onTick() carries the work forward in small steps: a jump to a named scene, a
 * rebuild of changed sources, a reload of changed movies. These steps share optional members,
 * where an empty one means that nothing of its kind is under way.
 */
#include "app/kidney_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <iostream>
#include <utility>

#include "app/warm_up.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/raster_ahead.h"
#include "runtime/render/stage_mapping.h"
#include "runtime/render/tap_overlay.h"
#include "scenes/scene_catalogue.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

namespace kidney {

namespace {

// SDL allocates the returned string, so it is copied into the path and then freed. On null the
// path stays empty, which packageCandidates() takes as the folder being unknown.
std::filesystem::path executableDir() {
    std::filesystem::path dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}

// The pictures of the shell's title as it is first drawn, rasterised for an output of `width` x
// `height` into the cache the window draws from.
void rasteriseFirstFrames(const reel::LoadedMoviePtr& shell, reel::PictureCache& pictures,
                          int width, int height) {
    const reel::Movie& def = *shell->def;
    const double scale =
        reel::StageMapping::fit(def.stageWidth, def.stageHeight, width, height).scale;
    reel::rasterisePictures(Shell::titlePictures(shell), pictures, scale);
}

}  // namespace

std::vector<std::filesystem::path> packageCandidates(const std::filesystem::path& given) {
    if (!given.empty()) {
        return {given};
    }
    std::vector<std::filesystem::path> out;
    std::filesystem::path exe = executableDir();
    if (!exe.empty()) {
        out.push_back(exe / "package");
        // Normalising resolves the ".." in the text alone: from /usr/bin/ this gives
        // /usr/share/kidney-app/package, which then compares equal to the fixed path below and is
        // not listed twice.
        out.push_back((exe / ".." / "share" / "kidney-app" / "package").lexically_normal());
    }
    // Where the executable's own folder cannot be told (no /proc).
    std::vector<std::filesystem::path> installed = {
#ifdef KIDNEY_INSTALLED_PACKAGE
        KIDNEY_INSTALLED_PACKAGE,
#endif
        "/usr/share/kidney-app/package"};
    for (const auto& dir : installed) {
        if (std::find(out.begin(), out.end(), dir) == out.end()) {
            out.push_back(dir);
        }
    }
    return out;
}

std::filesystem::path findPackage(const std::filesystem::path& given, std::string& lookedIn) {
    lookedIn.clear();
    for (const auto& dir : packageCandidates(given)) {
        // With an error code the test doesn't throw: a folder that is missing or can't be read
        // just counts as holding no shell movie, and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / kShellMovie, ec)) {
            return dir;
        }
        lookedIn += (lookedIn.empty() ? "" : ", ") + dir.string();
    }
    return {};
}

// Only builds the objects; the window and the sound wait for start(). The cache has to be put into
// the player's options before they are moved into the player.
KidneyApp::KidneyApp(AppOptions options) : m_options(std::move(options)) {
    reel::PlayerOptions po = reel::interactiveOptions(m_options.packageDir);
    po.trace = m_options.trace ? m_options.trace
                               : [](const std::string& line) { std::cerr << line << '\n'; };
    reel::usePictureCache(po, m_pictures);
    m_player = std::make_unique<reel::Player>(std::move(po));
    m_backend = std::make_unique<reel::SdlBackend>(m_pictures, m_options.backend);
}

KidneyApp::~KidneyApp() {
    // The warm-up works with load hooks made from m_pictures, so it has to end before the members
    // go. The future is valid only once the first frame has started a warm-up.
    if (m_warmUp.valid()) {
        m_warmUp.wait();
    }
    m_backend.reset();
    m_player.reset();
}

StartResult KidneyApp::start() {
    StartResult result;
    std::future<reel::Player::MainRead> shell;
    // Leaving early on a display fault still waits for the reading thread, because a future from
    // std::async blocks in its destructor. The thread therefore can't outlive the player and cache
    // it points to.
    if (std::string error = openDisplayReadingShell(shell); !error.empty()) {
        result.fault = StartResult::Fault::NoDisplay;
        result.message = "no display available (" + error + ")";
        return result;
    }
    // A missing sound device is no fault: the note goes into the result and the start continues.
    result.soundNote = m_backend->openAudio(m_player->mixer());
    registerAppClasses(m_player->classes(), m_backend->runtime());
    // get() waits until the movie is read and its title pictures are rasterised, then hands the
    // result over.
    if (std::string error = m_player->startMain(shell.get()); !error.empty()) {
        result.fault = StartResult::Fault::ShellMovie;
        result.message = "cannot start the shell movie: " + error;
        return result;
    }
    if (!m_options.startScene.empty()) {
        std::optional<ScenePlace> place = findScene(m_options.startScene);
        if (!place) {
            result.fault = StartResult::Fault::NoScene;
            result.message =
                "no scene named '" + m_options.startScene + "' (the scenes: " + sceneNames() + ")";
            return result;
        }
        // Nothing is opened yet; onTick() advances the jump once the loop runs.
        m_jump.emplace(m_options.startScene, *place);
    }
    if (m_options.watch) {
        startWatching();
    }
    // Comes last because it looks at m_jump and m_watch to decide whether a tick observer is
    // needed.
    hookIntoLoop();
    return result;
}

std::string KidneyApp::openDisplayReadingShell(std::future<reel::Player::MainRead>& shell) {
    // The shell movie is read while the display opens, which is mostly waiting on the display
    // server and the graphics driver; then, as soon as the window's size can be told, the
    // pictures of the title are rasterised at that size, as the first frame would.
    std::promise<std::pair<int, int>> outputSize;
    shell = std::async(std::launch::async, [player = m_player.get(), pictures = &m_pictures,
                                            size = outputSize.get_future()]() mutable {
        reel::Player::MainRead read = player->readMain(kShellMovie);
        // Waits here for the window's size even when the read failed, so the promise has to be
        // fulfilled on every path.
        const auto [width, height] = size.get();
        if (read.movie && width > 0 && height > 0) {
            rasteriseFirstFrames(read.movie, *pictures, width, height);
        }
        return read;
    });
    bool sizeGiven = false;
    std::string error = m_backend->openDisplay([&](int width, int height) {
        outputSize.set_value({width, height});
        sizeGiven = true;
    });
    // When the display gave no size, 0 x 0 releases the reading thread and makes it skip the title
    // pictures. An unset promise would be destroyed on return, and size.get() would throw in that
    // thread.
    if (!sizeGiven) {
        outputSize.set_value({0, 0});
    }
    return error;
}

void KidneyApp::startWatching() {
    m_watch.emplace(m_options.packageDir);
    if (std::optional<PackageSource> source = packageSourceOf(m_options.packageDir)) {
        // Set together with m_rebuild, so rebuildChanged() needs to test only this one.
        m_sources.emplace(source->assets);
        m_rebuild.emplace(source->rebuild, source->log);
        note("--watch: a change under " + source->assets.string() +
             " rebuilds the package, and the scene on view is reloaded where it was");
    } else {
        note(
            "--watch: the scene on view is reloaded where it was when the package's movie "
            "files change (this package is not the build tree's own: rebuild it yourself)");
    }
}

void KidneyApp::hookIntoLoop() {
    // Once the title shows, the first scene of the first topic is loaded once and let go, off
    // the loop's thread (see warm_up.h).
    m_backend->afterFirstFrame([this] {
        const std::vector<const SceneInfo*> first = topicScenes(1);
        if (!first.empty()) {
            // Its first frame is not offered to the window: the scene is let go at once.
            m_warmUp = warmUpLoads(m_options.packageDir, sceneAddress(first.front()->name),
                                   reel::loadHooks(m_pictures, false));
        }
    });
    if (m_jump || m_watch) {
        m_backend->setTickObserver([this](uint64_t ticks) { onTick(ticks); });
    }
    if (m_options.showHits) {
        m_backend->setFrameOverlay([](reel::Player& player, reel::FrameBuffer& frame) {
            // The mapping is worked out anew from each frame's own size, so the areas still fit
            // after the output size changes.
            reel::drawTapAreas(player.stage(), frame,
                               reel::StageMapping::fit(player.stageWidth(), player.stageHeight(),
                                                       frame.width(), frame.height()));
        });
    }
}

void KidneyApp::note(const std::string& line) const {
    std::cerr << "kidney-app: " << line << '\n';
}

void KidneyApp::onTick(uint64_t ticks) {
    if (m_jump && m_jump->advance(*m_player)) {
        note("scene " + m_jump->scene() + " on view");
        m_jump.reset();
    }
    // Twice a second is soon enough for someone who has just saved a file.
    if (m_watch && ticks % (reel::kTicksPerSecond / 2) == 0) {
        // The build is polled first, so its end is reported before the reload looks for changed
        // movie files.
        rebuildChanged();
        reloadChanged();
    }
    // A reload left frames to put back. restore() is tried on each tick until it returns true;
    // without a shell there is nothing to restore into and they are dropped.
    if (m_frames) {
        auto* shell = dynamic_cast<Shell*>(m_player->mainRoot().get());
        std::string kept;
        if (!shell || m_frames->restore(*shell, kept)) {
            if (!kept.empty()) {
                note(kept);
            }
            m_frames.reset();
        }
    }
}

void KidneyApp::rebuildChanged() {
    if (!m_sources) {
        return;
    }
    std::vector<std::string> changed = m_sources->changed();
    if (!changed.empty()) {
        if (m_rebuild->poll() == BackgroundBuild::State::Running) {
            // However many changes arrive during a build, they lead to one further build after it.
            m_rebuildAgain = true;
        } else {
            note(
                "assets/" + changed.front() +
                (changed.size() > 1 ? " and " + std::to_string(changed.size() - 1) + " more" : "") +
                " changed: rebuilding the package");
            if (!m_rebuild->start()) {
                note("cannot rebuild the package: " + m_rebuild->fault());
            }
        }
        // A build's outcome is reported on a later check, one that finds no new source changes.
        return;
    }
    switch (m_rebuild->poll()) {
        case BackgroundBuild::State::Succeeded: {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", m_rebuild->seconds());
            note(std::string("the package is rebuilt (") + seconds + " s)");
            break;
        }
        case BackgroundBuild::State::Failed:
            note("the package could not be rebuilt; the scene stays as it was:");
            for (const std::string& line : m_rebuild->faults()) {
                note("  " + line);
            }
            note("(the whole log: " + m_rebuild->log().string() + ")");
            break;
        // No build has just ended, so there is nothing to report, and a noted further build keeps
        // waiting.
        default:
            return;
    }
    if (m_rebuildAgain) {
        m_rebuildAgain = false;
        note("assets changed while it was built: rebuilding the package again");
        m_rebuild->start();
    }
}

void KidneyApp::reloadChanged() {
    std::vector<std::string> changed = m_watch->changed();
    if (changed.empty()) {
        return;
    }
    std::string names;
    // Names at most four files: with six changed, the line lists four and ends in "and 2 more".
    for (size_t i = 0; i < changed.size() && i < 4; ++i) {
        names += (i ? ", " : "") + changed[i];
    }
    if (changed.size() > 4) {
        names += " and " + std::to_string(changed.size() - 4) + " more";
    }
    note("the package changed: " + names);
    if (std::find(changed.begin(), changed.end(), kShellMovie) != changed.end()) {
        note("the shell movie is read once: start kidney-app again to see the new one");
    }
    auto* shell = dynamic_cast<Shell*>(m_player->mainRoot().get());
    const std::string scene = shell ? currentScene(*shell) : std::string();
    if (scene.empty() || m_jump) {
        return;  // no scene on view: the next one opened is read afresh anyway
    }
    // The scene the shell is at, loaded afresh into the other slot, as a step would, and then
    // moved to where it was.
    note("reloading " + scene);
    // The frames are recorded before the step below replaces the scene; onTick() puts them back
    // afterwards.
    m_frames = SceneFrames::keep(*shell, scene);
    shell->closeFunction2();
}

reel::LoopEnd KidneyApp::run() {
    return m_backend->run(*m_player);
}

}  // namespace kidney
