#pragma once

// Loading a movie of the app package: where an address leads, and the job a load slot's load
// runs (read the file, check it, decode its assets). The player only queues the jobs and
// delivers their results at its ticks.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "runtime/load/loaded_movie.h"

namespace reel {

// `address` without its query ("?..."): how the file is named in messages.
std::string addressLabel(const std::string& address);

// The file `address` names below `packageDir`; empty, with `error` set, for an address that
// would leave the package (by "..", a root, a backslash or a link).
std::filesystem::path resolveAddress(const std::filesystem::path& packageDir,
                                     const std::string& address, std::string* error = nullptr);

// Reads the movie file at `path` and prepares it; every fault line starts with `label`. What a
// load does, budget, checking and all: the checks call this too, so that they refuse what a
// load would, and with SoundCheck::DecodeWhole also any sound that fails to decode to its end.
// Never throws.
PrepareResult loadMovieFile(const std::filesystem::path& path, const std::string& label,
                            SoundCheck soundCheck = SoundCheck::Stream,
                            const PictureHooksPtr& pictures = {});

// The load of `address` in the package: on a loader thread when `threaded`, else run on the
// caller's thread when its result is asked for (deterministic runs). In the browser a threaded
// load is a network load (see prepareWebMovie): its result may be ready only after the page
// has run again, so the app's player delivers it when ready (loadTicks -1), never waits for it.
std::future<PrepareResult> startLoadJob(const std::filesystem::path& packageDir,
                                        const std::string& address, bool threaded,
                                        const PictureHooksPtr& pictures = {});

// In the browser's build only (package_load_web.cpp): the movie file `address`, fetched over
// HTTP (with its query) into `packageDir` in the module's file system unless it is there
// already, then prepared; `done` runs on the main thread once every picture the movie holds is
// decoded: at once when the file is there and its pictures are decoded already (as the runner
// in the page has them), else after this returns. A refused fetch, a failed network or a
// damaged file gives a result with its fault line.
void prepareWebMovie(const std::filesystem::path& packageDir, const std::string& address,
                     std::function<void(PrepareResult)> done, PictureHooksPtr pictures = {});

// In the browser's build only: a piece of the work a front end does for a prepared movie before it
// is handed over (a first-frame raster), run once `document` (when set) is decoded.
struct WebLoadStep {
    std::shared_ptr<const SvgDocument> document;
    std::function<void()> run;
    double estimateMs = 1;  // what it may cost, to fit it into the page's idle time
    // Run once the movie is handed over (before other idle work), not before; such steps
    // come last.
    bool afterHandOver = false;
};

struct WebLoadOptions {
    // Loads are spread over the page's idle slices, a step a task (reading, preparing, each
    // of `steps`), even where the file is at hand; else prepared at once, as the runner wants.
    bool spread = false;
    // The front end's steps for a prepared movie.
    std::function<std::vector<WebLoadStep>(const LoadedMoviePtr&)> steps;
};
// Set by the front end before loads start.
void setWebLoadOptions(WebLoadOptions options);

}  // namespace reel
