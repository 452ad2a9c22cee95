#include "runtime/load/loaded_movie.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "runtime/load/worker_pool.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"
#include "runtime/sound/opus_sound.h"
#include "runtime/svg/movie_pictures.h"
#include "runtime/svg/svg_document.h"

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
    // Drawing keeps rasters and hit masks of this movie's pictures: let them go now.
    pictures.clear();
    if (pictureHooks && pictureHooks->movieGone) {
        pictureHooks->movieGone();
    }
    --g_liveMovies;
}
size_t LoadedMovie::liveCount() {
    return g_liveMovies.load();
}

namespace {

std::string mib(uint64_t bytes) {
    return std::to_string(bytes / limits::kMiB) + " MiB";
}

// One sound asset, checked once for every class that names it.
struct SoundJob {
    const std::string* asset;
    const std::string* soundClass;  // the first class naming it, for messages
    std::shared_ptr<const std::string> bytes;
    OpusCheck check;
    std::shared_ptr<OpusSound> sound;
    bool early = false;      // played in the movie's first frames: its head is decoded now
    std::string wholeFault;  // SoundCheck::DecodeWhole: what decoding it all found

    std::string place() const { return "sound '" + *soundClass + "' (" + *asset + ")"; }
};

std::string soundBudgetFault(const SoundJob& job) {
    return job.place() + ": the movie's sounds decode to more than " + mib(limits::kSoundBytes) +
           ", the limit";
}

// What the assets will cost, judged from their containers and text before any is decoded or
// parsed: the sounds' decoded bytes, each asset once, and the pictures, each read into the
// picture profile and its drawing counted (movie_pictures.h). Each sound's pages and packets
// are checked on the way, so that a damaged one is refused here.
std::string assetBudgetFault(const Movie& def, std::vector<SoundJob>& jobs,
                             std::map<std::string, svg::PicturePtr>& pictures) {
    uint64_t soundBytes = 0;
    for (SoundJob& job : jobs) {
        job.check = checkOpus(*job.bytes);
        if (!job.check.error.empty()) {
            return job.place() + ": " + job.check.error;
        }
        soundBytes += job.check.decodedBytes();
        if (soundBytes > limits::kSoundBytes) {
            return soundBudgetFault(job);
        }
    }
    return svg::checkMoviePictures(def, pictures);
}

// The sound classes that the timelines placed in the first `frames` frames start there: the
// root's and, through its placements, those of the clips it shows then (each symbol once), up
// to where a timeline stops by itself.
void firstFrameSounds(const Movie& def, int symbol, int frames, std::set<int>& seen,
                      std::set<std::string_view>& out) {
    if (symbol < 0 || static_cast<size_t>(symbol) >= def.symbols.size() ||
        !seen.insert(symbol).second) {
        return;
    }
    const Symbol& s = def.symbols[static_cast<size_t>(symbol)];
    int last = frames;  // a timeline that stops goes no further by itself
    for (const FrameAction& action : s.actions) {
        if (action.kind == FrameActionKind::Stop) {
            last = std::min(last, action.frame);
        }
    }
    for (const FrameSound& sound : s.sounds) {
        if (sound.frame <= last) {
            out.insert(sound.soundClass);
        }
    }
    for (const Placement& p : s.placements) {
        if (p.firstFrame <= last) {
            firstFrameSounds(def, p.symbol, frames, seen, out);
        }
    }
}

// The heads of `later` from `from` on, on the background worker (in the browser, where its jobs
// run in the page's idle slices, the rest in a new job once a slice is spent).
void decodeHeadsLater(std::shared_ptr<std::vector<std::weak_ptr<OpusSound>>> later, size_t from) {
    WorkerPool::soundHeads().submit([later, from] {
        for (size_t i = from; i < later->size(); ++i) {
            if (i > from && WorkerPool::timeUp()) {
                decodeHeadsLater(later, i);
                return;
            }
            if (const OpusSoundPtr sound = (*later)[i].lock()) {
                sound->decodeHead();
            }
        }
    });
}

// One job for each sound asset of the library, in library order (`jobOfAsset`: asset -> its
// job); the fault when an asset is missing.
std::string soundJobsOf(const Movie& def, std::vector<SoundJob>& jobs,
                        std::map<std::string_view, size_t>& jobOfAsset) {
    for (const auto& [soundClass, asset] : def.soundLibrary) {
        auto it = def.assets.find(asset);
        if (it == def.assets.end() || !it->second) {
            return "sound '" + soundClass + "': missing asset '" + asset + "'";
        }
        if (jobOfAsset.emplace(asset, jobs.size()).second) {
            jobs.push_back({&asset, &soundClass, it->second, {}, nullptr, false, {}});
        }
    }
    return {};
}

// Each checked job's sound, and which of them the movie's first frames play.
void readySounds(const Movie& def, std::vector<SoundJob>& jobs,
                 const std::map<std::string_view, size_t>& jobOfAsset) {
    for (SoundJob& job : jobs) {
        job.sound = std::make_shared<OpusSound>(job.bytes, job.check);
    }
    std::set<int> seen;
    std::set<std::string_view> early;
    firstFrameSounds(def, def.rootSymbol, kFirstFrames, seen, early);
    for (const std::string_view soundClass : early) {
        if (auto it = def.soundLibrary.find(std::string(soundClass));
            it != def.soundLibrary.end()) {
            jobs[jobOfAsset.at(it->second)].early = true;
        }
    }
}

// The heads of the sounds the first frames play (with `whole`, every sound to its end too),
// decoded on the decoding threads, each fault kept in its job. The work goes into `running`,
// whose owner waits for it: it refers to `jobs`.
void startDecoding(std::vector<SoundJob>& jobs, bool whole,
                   std::vector<std::future<void>>& running) {
    auto decoding = std::make_shared<std::vector<size_t>>();
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (whole || jobs[i].early) {
            decoding->push_back(i);
        }
    }
    WorkerPool& pool = WorkerPool::decodes();
    const size_t workers = std::min(pool.threadCount(), decoding->size());
    for (size_t w = 0; w < workers; ++w) {
        running.push_back(pool.submit([&jobs, decoding, w, workers, whole] {
            for (size_t i = w; i < decoding->size(); i += workers) {
                SoundJob& job = jobs[(*decoding)[i]];
                try {
                    if (whole) {
                        job.wholeFault = decodeOpus(*job.bytes).error;
                    }
                    if (job.early) {
                        job.sound->decodeHead();
                    }
                } catch (const std::exception&) {
                    job.wholeFault = "out of memory decoding the sound";
                }
            }
        }));
    }
}

// Once the decoding is done: the first fault it found, in library order, else every sound
// class's sound in `movie`.
std::string soundsOf(const Movie& def, const std::vector<SoundJob>& jobs,
                     const std::map<std::string_view, size_t>& jobOfAsset, LoadedMovie& movie) {
    for (const SoundJob& job : jobs) {
        if (!job.wholeFault.empty()) {
            return job.place() + ": " + job.wholeFault;
        }
    }
    std::vector<SoundDataPtr> played(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        auto sound = std::make_shared<SoundData>();
        sound->channels = jobs[i].sound->channels();
        sound->opus = jobs[i].sound;
        played[i] = std::move(sound);
    }
    for (const auto& [soundClass, asset] : def.soundLibrary) {
        movie.sounds[soundClass] = played[jobOfAsset.at(asset)];
    }
    return {};
}

// Each picture parsed, as the profile wrote it out (or shared with a movie held elsewhere that
// has the same picture), off the player's thread. Nothing is drawn to find faults: what drawing
// could find (references in a loop, too much to draw) the profile has counted. The parsed
// documents are drawn later on the thread that renders; SvgDocument serialises its use.
std::string parsePictures(const Movie& def, std::map<std::string, svg::PicturePtr>& profiled,
                          LoadedMovie& movie) {
    for (const Symbol& symbol : def.symbols) {
        if (symbol.kind != SymbolKind::Picture || movie.pictures.count(symbol.asset)) {
            continue;
        }
        SvgParseResult parsed = SvgDocument::parseShared(profiled[symbol.asset]);
        if (!parsed.document) {
            return "picture '" + symbol.id + "' (" + symbol.asset + "): " + parsed.error;
        }
        movie.pictures[symbol.asset] = parsed.document;
    }
    return {};
}

// The heads the first frames do not play, in the background; those of a movie let go
// meanwhile are not.
void decodeOtherHeadsLater(const std::vector<SoundJob>& jobs) {
    std::vector<std::weak_ptr<OpusSound>> later;
    for (const SoundJob& job : jobs) {
        if (!job.early) {
            later.push_back(job.sound);
        }
    }
    if (!later.empty()) {
        decodeHeadsLater(std::make_shared<std::vector<std::weak_ptr<OpusSound>>>(std::move(later)),
                         0);
    }
}

PrepareResult prepare(MoviePtr def, const std::string& address, SoundCheck soundCheck,
                      const PictureHooksPtr& hooks) {
    auto movie = std::make_shared<LoadedMovie>();
    movie->def = def;
    movie->address = address;
    movie->pictureHooks = hooks;
    // Sounds are checked here and decoded as they play. Only the heads of those the first
    // frames play are decoded now, on a few threads at once while this one parses the
    // pictures; the others' heads follow in the background. Faults are reported in library
    // order, whatever finishes first.
    std::vector<SoundJob> jobs;
    std::map<std::string_view, size_t> jobOfAsset;
    if (std::string fault = soundJobsOf(*def, jobs, jobOfAsset); !fault.empty()) {
        return refused(address, fault);
    }
    std::map<std::string, svg::PicturePtr> profiled;
    if (std::string fault = assetBudgetFault(*def, jobs, profiled); !fault.empty()) {
        return refused(address, fault);
    }
    readySounds(*def, jobs, jobOfAsset);
    const bool whole = soundCheck == SoundCheck::DecodeWhole;
    std::vector<std::future<void>> running;
    WaitForJobs joined{running};  // however this is left: the jobs refer to `jobs`
    startDecoding(jobs, whole, running);
    auto soundsDone = [&] {
        for (std::future<void>& r : running) {
            r.get();
        }
        return soundsOf(*def, jobs, jobOfAsset, *movie);
    };
    if (std::string fault = parsePictures(*def, profiled, *movie); !fault.empty()) {
        soundsDone();
        return refused(address, fault);
    }
    if (std::string fault = soundsDone(); !fault.empty()) {
        return refused(address, fault);
    }
    if (!whole) {
        decodeOtherHeadsLater(jobs);
    }
    // Where a window draws, the pictures of the first frame are rasterised here, at its scale,
    // so that the frame the movie arrives in does not rasterise them all at once.
    if (hooks && hooks->firstFrames) {
        movie->picturesAhead = hooks->firstFrames(movie);
    }
    return {movie, {}};
}

}  // namespace

PrepareResult prepareMovie(MoviePtr def, std::string address, SoundCheck soundCheck,
                           const PictureHooksPtr& pictures) {
    try {
        return prepare(std::move(def), address, soundCheck, pictures);
    } catch (const std::bad_alloc&) {
        return refused(address, "out of memory preparing the movie");
    } catch (const std::exception& error) {
        return refused(address, std::string("cannot prepare the movie: ") + error.what());
    }
}

}  // namespace reel
