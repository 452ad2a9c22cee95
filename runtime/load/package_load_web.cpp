// Loads in the browser: a movie file comes over HTTP into the module's file system (where it
// stays, so a movie loaded again is not fetched again), is prepared as everywhere, and is
// handed over once the browser has decoded its pictures (runtime/web/library_reel.js). A file
// whose load fails is dropped from the file system, so that the next try asks the network.

#include <emscripten/emscripten.h>

#include <map>
#include <memory>
#include <utility>

#include "runtime/load/package_load.h"
#include "runtime/svg/svg_document.h"

extern "C" {
void reel_fetch_file(int id, const char* url, const char* path);
void reel_svg_when_decoded(int id);
}

namespace reel {

namespace {

struct WebLoad {
    std::filesystem::path path;
    std::string label;
    std::function<void(PrepareResult)> done;
    PictureHooksPtr pictures;
    PrepareResult prepared;
};

std::map<int, WebLoad>& webLoads() {
    static std::map<int, WebLoad> loads;
    return loads;
}

int g_nextLoad = 1;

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
    done(std::move(result));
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

// Prepares the file, now in the file system.
void prepareArrived(int id) {
    WebLoad& load = webLoads().at(id);
    load.prepared = loadMovieFile(load.path, load.label, SoundCheck::Stream, load.pictures);
    deliverDecoded(id);
}

}  // namespace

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
}
