#include "runtime/core/loaded_movie.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "runtime/core/worker_pool.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/svg_document.h"

namespace reel {

namespace {

std::atomic<size_t> g_liveMovies{0};

PrepareResult refused(const std::string& address, const std::string& fault) {
    Faults faults{address};
    faults.add("", fault);
    return {nullptr, faults.lines()};
}

}  // namespace

LoadedMovie::LoadedMovie() {
    ++g_liveMovies;
}
LoadedMovie::~LoadedMovie() {
    // The picture cache keeps rasters and hit masks of this movie's pictures: let them go now,
    // not at some later draw (headless, nothing draws).
    pictures.clear();
    PictureCache::shared().purge();
    --g_liveMovies;
}
size_t LoadedMovie::liveCount() {
    return g_liveMovies.load();
}

PrepareResult prepareMovie(MoviePtr def, std::string address) {
    auto movie = std::make_shared<LoadedMovie>();
    movie->def = def;
    movie->address = address;
    // Sounds are decoded on a few threads at once, while this one parses the pictures: decoding
    // is most of a scene's load time. Faults are reported in library order, whatever finishes
    // first.
    struct SoundJob {
        const std::string* soundClass;
        const std::string* asset;
        const std::string* bytes;
        DecodeResult decoded;
    };
    std::vector<SoundJob> jobs;
    for (const auto& [soundClass, asset] : def->soundLibrary) {
        auto it = def->assets.find(asset);
        if (it == def->assets.end() || !it->second) {
            return refused(address, "sound '" + soundClass + "': missing asset '" + asset + "'");
        }
        jobs.push_back({&soundClass, &asset, it->second.get(), {}});
    }
    WorkerPool& pool = WorkerPool::decodes();
    size_t workers = std::min(pool.threadCount(), jobs.size());
    std::vector<std::future<void>> running;
    for (size_t w = 0; w < workers; ++w) {
        running.push_back(pool.submit([&jobs, w, workers] {
            for (size_t i = w; i < jobs.size(); i += workers) {
                jobs[i].decoded = decodeOpus(*jobs[i].bytes);
            }
        }));
    }
    auto soundsDone = [&]() -> std::string {
        for (auto& r : running) {
            r.get();
        }
        for (SoundJob& job : jobs) {
            if (!job.decoded.sound) {
                return "sound '" + *job.soundClass + "' (" + *job.asset + "): " + job.decoded.error;
            }
            movie->sounds[*job.soundClass] = job.decoded.sound;
        }
        return {};
    };
    // Each picture's SVG is parsed (and drawn once, small) here, off the player's thread, so
    // that a bad picture fails the load. The parsed documents are drawn later on the thread
    // that renders; SvgDocument serialises its use.
    for (const Symbol& symbol : def->symbols) {
        if (symbol.kind != SymbolKind::Picture || movie->pictures.count(symbol.asset)) {
            continue;
        }
        auto it = def->assets.find(symbol.asset);
        if (it == def->assets.end() || !it->second) {
            soundsDone();
            return refused(address,
                           "picture '" + symbol.id + "': missing asset '" + symbol.asset + "'");
        }
        SvgParseResult parsed = SvgDocument::parse(*it->second);
        if (!parsed.document) {
            soundsDone();
            return refused(address,
                           "picture '" + symbol.id + "' (" + symbol.asset + "): " + parsed.error);
        }
        movie->pictures[symbol.asset] = parsed.document;
    }
    if (std::string fault = soundsDone(); !fault.empty()) {
        return refused(address, fault);
    }
    return {movie, {}};
}

}  // namespace reel
