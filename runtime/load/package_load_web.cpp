// Loads in the browser: a movie file comes over HTTP into the module's file system (where it
// stays, so a movie loaded again is not fetched again), is prepared as everywhere, and is
// handed over once the browser has decoded its pictures (runtime/web/library_reel.js). A file
// whose load fails is dropped from the file system, so that the next try asks the network.
//
// Spread (where a front end asks for it, see setWebLoadOptions), a load keeps the page's
// thread free: reading the file, preparing the movie and each piece of the front end's own work
// (its first-frame rasters) run in the page's idle slices, one step a task, each raster in the
// callback of its picture's decoding or in a slice after it, so that neither the tick the movie
// arrives in nor any task on the way costs much more than a tick. Otherwise (the runner in the
// page, which has every file and picture at hand) a load is prepared at once.

#include <emscripten/emscripten.h>

#include <map>
#include <memory>
#include <new>
#include <utility>

#include "runtime/load/package_load.h"
#include "runtime/movie/movie_reader.h"
#include "runtime/svg/svg_document.h"

extern "C" {
void reel_fetch_file(int id, const char* url, const char* path);
void reel_svg_when_decoded(int id);
void reel_svg_when_one_decoded(int handle, int id, double estimateMs);
// `what` names the work for the page's account of its slices (Module.reelSliceLog).
void reel_web_later(int id, double estimateMs, const char* what);
}

namespace reel {

namespace {

// What a spread load does next.
enum class Stage { Fetch, Read, Prepare, Steps, Decoded };

struct WebLoad {
    std::filesystem::path path;
    std::string label;
    std::function<void(PrepareResult)> done;
    PictureHooksPtr pictures;
    Stage stage = Stage::Fetch;
    ReadResult read;
    PrepareResult prepared;
    std::vector<WebLoadStep> steps;
    size_t next = 0;  // the step to run next
};

std::map<int, WebLoad>& webLoads() {
    static std::map<int, WebLoad> loads;
    return loads;
}

WebLoadOptions& options() {
    static WebLoadOptions o;
    return o;
}

// The steps of a load that run once its movie is handed over (see WebLoadStep::afterHandOver).
struct AfterSteps {
    std::vector<WebLoadStep> steps;
    size_t next = 0;
};

std::map<int, AfterSteps>& afterLoads() {
    static std::map<int, AfterSteps> after;
    return after;
}

int g_nextLoad = 1;

// Rough costs of a step, in milliseconds here, to fit it into an idle slice; corrected by what
// each kind of step is seen to cost.
double g_readMs = 2;
double g_prepareMs = 4;

void finish(int id, PrepareResult result) {
    auto it = webLoads().find(id);
    if (it == webLoads().end()) {
        return;
    }
    if (!result.ok()) {
        std::error_code ec;
        std::filesystem::remove(it->second.path, ec);
    }
    std::function<void(PrepareResult)> done = std::move(it->second.done);
    webLoads().erase(it);
    if (auto after = afterLoads().find(id); after != afterLoads().end()) {
        if (result.ok()) {
            reel_web_later(id, after->second.steps.front().estimateMs, "next frames' raster");
        } else {
            afterLoads().erase(after);
        }
    }
    done(std::move(result));
}

// A step of those that run after the hand-over, each in a slice of its own.
void stepAfter(int id) {
    auto it = afterLoads().find(id);
    if (it == afterLoads().end()) {
        return;
    }
    AfterSteps& after = it->second;
    while (after.next < after.steps.size()) {
        const WebLoadStep& next = after.steps[after.next++];
        if (next.run && (!next.document || next.document->decoded())) {
            try {
                next.run();
            } catch (const std::exception&) {
            }
        }
        if (after.next < after.steps.size()) {
            reel_web_later(id, after.steps[after.next].estimateMs, "next frames' raster");
            return;
        }
    }
    afterLoads().erase(it);
}

// The load's result once the browser has decoded every picture of its movie: at once when it
// has (a movie loaded again, or pictures the page decoded beforehand), else once it has.
void deliverDecoded(int id) {
    WebLoad& load = webLoads().at(id);
    if (load.prepared.ok()) {
        for (const auto& [asset, document] : load.prepared.movie->pictures) {
            if (!document) {
                continue;
            }
            if (document->decodeFailed()) {
                finish(id, {nullptr,
                            {load.label + ": picture asset '" + asset +
                             "': the browser cannot draw the SVG"}});
                return;
            }
            if (!document->decoded()) {
                reel_svg_when_decoded(id);
                return;
            }
        }
    }
    finish(id, std::move(load.prepared));
}

double millisecondsSince(double start) {
    return emscripten_get_now() - start;
}

// The next step of a spread load; each runs in a task of its own.
void step(int id) {
    auto it = webLoads().find(id);
    if (it == webLoads().end()) {
        return;
    }
    WebLoad& load = it->second;
    const double start = emscripten_get_now();
    switch (load.stage) {
        case Stage::Fetch:
            return;  // the fetch calls back
        case Stage::Read:
            try {
                load.read = readMovieFile(load.path, load.label);
            } catch (const std::bad_alloc&) {
                load.read = {nullptr, {load.label + ": out of memory loading the movie"}};
            } catch (const std::exception& error) {
                load.read = {nullptr, {load.label + ": cannot load the movie: " + error.what()}};
            }
            g_readMs = 0.5 * g_readMs + 0.5 * millisecondsSince(start);
            if (!load.read.ok()) {
                finish(id, {nullptr, std::move(load.read.errors)});
                return;
            }
            load.stage = Stage::Prepare;
            reel_web_later(id, g_prepareMs, "prepare");
            return;
        case Stage::Prepare:
            load.prepared = prepareMovie(std::move(load.read.movie), load.label, SoundCheck::Stream,
                                         load.pictures);
            g_prepareMs = 0.5 * g_prepareMs + 0.5 * millisecondsSince(start);
            if (!load.prepared.ok()) {
                finish(id, std::move(load.prepared));
                return;
            }
            if (options().steps) {
                load.steps = options().steps(load.prepared.movie);
            }
            load.stage = Stage::Steps;
            break;  // on to the steps, the first as its picture is decoded
        case Stage::Steps:
            break;
        case Stage::Decoded:
            deliverDecoded(id);
            return;
    }
    // The steps: each once its picture is decoded, in that decoding's callback or in a slice.
    while (load.next < load.steps.size()) {
        const WebLoadStep& next = load.steps[load.next];
        if (next.afterHandOver) {
            afterLoads()[id] = {
                {load.steps.begin() + static_cast<std::ptrdiff_t>(load.next), load.steps.end()}, 0};
            load.steps.clear();
            break;
        }
        if (next.document && !next.document->decoded() && !next.document->decodeFailed()) {
            reel_svg_when_one_decoded(next.document->pageHandle(), id, next.estimateMs);
            return;
        }
        ++load.next;
        if (next.run && !(next.document && next.document->decodeFailed())) {
            // A picture that cannot be drawn fails the load below; work that runs out of
            // memory is left to the frame that needs it.
            try {
                next.run();
            } catch (const std::exception&) {
            }
        }
        if (load.next < load.steps.size()) {
            reel_web_later(id, load.steps[load.next].estimateMs, "first-frame raster");
            return;
        }
    }
    load.stage = Stage::Decoded;
    deliverDecoded(id);
}

// The file is in the file system: prepared at once, or (spread) in slices.
void prepareArrived(int id) {
    WebLoad& load = webLoads().at(id);
    if (options().spread) {
        load.stage = Stage::Read;
        reel_web_later(id, g_readMs, "read");
        return;
    }
    load.prepared = loadMovieFile(load.path, load.label, SoundCheck::Stream, load.pictures);
    deliverDecoded(id);
}

}  // namespace

void setWebLoadOptions(WebLoadOptions o) {
    options() = std::move(o);
}

void prepareWebMovie(const std::filesystem::path& packageDir, const std::string& address,
                     std::function<void(PrepareResult)> done, PictureHooksPtr pictures) {
    const int id = g_nextLoad++;
    WebLoad& load = webLoads()[id];
    load.label = addressLabel(address);
    load.done = std::move(done);
    load.pictures = std::move(pictures);
    std::string error;
    load.path = resolveAddress(packageDir, address, &error);
    if (load.path.empty()) {
        finish(id, {nullptr, {load.label + ": " + error}});
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(load.path, ec)) {
        prepareArrived(id);
        return;
    }
    reel_fetch_file(id, address.c_str(), load.path.c_str());
}

}  // namespace reel

extern "C" {

// The fetch of load `id` ended: 0 when the file is in the file system, else the HTTP status,
// or -1 when the network failed (a page without its own fetch, see reel_web_file_failed).
EMSCRIPTEN_KEEPALIVE void reel_web_file_arrived(int id, int status) {
    auto it = reel::webLoads().find(id);
    if (it == reel::webLoads().end()) {
        return;
    }
    if (status != 0) {
        const std::string why = status < 0 ? std::string("the network failed")
                                           : "the server answered " + std::to_string(status);
        reel::finish(id, {nullptr, {it->second.label + ": cannot fetch the movie: " + why}});
        return;
    }
    reel::prepareArrived(id);
}

// The fetch of load `id` failed for the reason `why` (a download refused by the site's list
// of files, a stall, a redirect to another site).
EMSCRIPTEN_KEEPALIVE void reel_web_file_failed(int id, const char* why) {
    auto it = reel::webLoads().find(id);
    if (it == reel::webLoads().end()) {
        return;
    }
    reel::finish(
        id,
        {nullptr, {it->second.label + ": cannot fetch the movie: " + std::string(why ? why : "")}});
}

// Every picture of load `id` is decoded (or cannot be).
EMSCRIPTEN_KEEPALIVE void reel_web_pictures_decoded(int id) {
    if (reel::webLoads().count(id)) {
        reel::deliverDecoded(id);
    }
}

// A slice for load `id`, or the decoding of the picture its next step waits for.
EMSCRIPTEN_KEEPALIVE void reel_web_slice(int id) {
    if (reel::webLoads().count(id)) {
        reel::step(id);
    } else {
        reel::stepAfter(id);
    }
}
}
