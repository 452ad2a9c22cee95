#include "runtime/core/loaded_movie.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/core/worker_pool.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/raster_ahead.h"
#include "runtime/render/svg_cost.h"
#include "runtime/render/svg_document.h"

namespace reel {

namespace {

std::atomic<size_t> g_liveMovies{0};

PrepareResult refused(const std::string& address, const std::string& fault) {
    Faults faults{address};
    faults.add("", fault);
    return {nullptr, faults.lines()};
}

// Half a second: what a scene shows before the work done ahead while it plays catches up.
constexpr int kFirstFrames = 12;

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

namespace {

std::string mib(uint64_t bytes) {
    return std::to_string(bytes / limits::kMiB) + " MiB";
}

// One sound asset, decoded once for every class that names it.
struct SoundJob {
    const std::string* asset;
    const std::string* soundClass;  // the first class naming it, for messages
    const std::string* bytes;
    DecodeResult decoded;

    std::string place() const { return "sound '" + *soundClass + "' (" + *asset + ")"; }
};

std::string soundBudgetFault(const SoundJob& job) {
    return job.place() + ": the movie's sounds decode to more than " + mib(limits::kSoundBytes) +
           ", the limit";
}

// Waits for the decoding threads however prepare() is left: they refer to its jobs.
struct Joined {
    std::vector<std::future<void>>& running;
    ~Joined() {
        for (auto& r : running) {
            if (r.valid()) {
                r.wait();
            }
        }
    }
};

// What the assets will cost, judged from their headers and text before any is decoded or
// parsed: the sounds' decoded bytes, each asset once, and each picture's drawing cost.
std::string assetBudgetFault(const Movie& def, const std::vector<SoundJob>& jobs) {
    uint64_t soundBytes = 0;
    for (const SoundJob& job : jobs) {
        SoundProbe probe = probeOpus(*job.bytes);
        if (!probe.error.empty()) {
            return job.place() + ": " + probe.error;
        }
        soundBytes += probe.decodedBytes();
        if (soundBytes > limits::kSoundBytes) {
            return soundBudgetFault(job);
        }
    }
    std::set<std::string_view> measured;
    for (const Symbol& symbol : def.symbols) {
        if (symbol.kind != SymbolKind::Picture || !measured.insert(symbol.asset).second) {
            continue;
        }
        auto it = def.assets.find(symbol.asset);
        if (it == def.assets.end() || !it->second) {
            continue;  // reported by the parse
        }
        if (std::string fault = svgCostFault(measureSvg(*it->second)); !fault.empty()) {
            return "picture '" + symbol.id + "' (" + symbol.asset + "): " + fault;
        }
    }
    return {};
}

PrepareResult prepare(MoviePtr def, const std::string& address) {
    auto movie = std::make_shared<LoadedMovie>();
    movie->def = def;
    movie->address = address;
    // Sounds are decoded on a few threads at once, while this one parses the pictures: decoding
    // is most of a scene's load time. Faults are reported in library order, whatever finishes
    // first.
    std::vector<SoundJob> jobs;
    std::map<std::string_view, size_t> jobOfAsset;
    for (const auto& [soundClass, asset] : def->soundLibrary) {
        auto it = def->assets.find(asset);
        if (it == def->assets.end() || !it->second) {
            return refused(address, "sound '" + soundClass + "': missing asset '" + asset + "'");
        }
        if (jobOfAsset.emplace(asset, jobs.size()).second) {
            jobs.push_back({&asset, &soundClass, it->second.get(), {}});
        }
    }
    if (std::string fault = assetBudgetFault(*def, jobs); !fault.empty()) {
        return refused(address, fault);
    }
    WorkerPool& pool = WorkerPool::decodes();
    size_t workers = std::min(pool.threadCount(), jobs.size());
    std::vector<std::future<void>> running;
    Joined joined{running};
    for (size_t w = 0; w < workers; ++w) {
        running.push_back(pool.submit([&jobs, w, workers] {
            for (size_t i = w; i < jobs.size(); i += workers) {
                try {
                    jobs[i].decoded = decodeOpus(*jobs[i].bytes);
                } catch (const std::exception&) {
                    jobs[i].decoded = {nullptr, "out of memory decoding the sound"};
                }
            }
        }));
    }
    auto soundsDone = [&]() -> std::string {
        for (auto& r : running) {
            r.get();
        }
        uint64_t decodedBytes = 0;
        for (const SoundJob& job : jobs) {
            if (!job.decoded.sound) {
                return job.place() + ": " + job.decoded.error;
            }
            // A stream may decode to more than its last page claims.
            decodedBytes += job.decoded.sound->samples.size() * sizeof(int16_t);
            if (decodedBytes > limits::kSoundBytes) {
                return soundBudgetFault(job);
            }
        }
        for (const auto& [soundClass, asset] : def->soundLibrary) {
            movie->sounds[soundClass] = jobs[jobOfAsset.at(asset)].decoded.sound;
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
    // Where a window draws, the pictures of the first frames are rasterised here, at its scale,
    // so that the frame the movie arrives in does not rasterise them all at once.
    PictureCache& cache = PictureCache::shared();
    if (const double scale = cache.outputScale(); scale > 0) {
        rasterisePictures(firstFramePictures(movie, kFirstFrames), cache, scale);
    }
    return {movie, {}};
}

}  // namespace

PrepareResult prepareMovie(MoviePtr def, std::string address) {
    try {
        return prepare(std::move(def), address);
    } catch (const std::bad_alloc&) {
        return refused(address, "out of memory preparing the movie");
    } catch (const std::exception& error) {
        return refused(address, std::string("cannot prepare the movie: ") + error.what());
    }
}

}  // namespace reel
