#include "runtime/render/raster_ahead.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "runtime/core/player.h"
#include "runtime/display/clip.h"
#include "runtime/display/container.h"
#include "runtime/display/display_object.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_cache.h"

namespace reel {

namespace {

constexpr int kMaxDepth = 12;
constexpr size_t kMaxPictures = 1024;   // a bound on one look, whatever a movie nests
constexpr size_t kMaxVisits = 1 << 16;  // placements looked at in one look, likewise
constexpr int kLookEvery = 6;           // calls between looks while no timeline jumps
// Two seconds: a scene's set-up frame brings a dozen pictures at once, and a worker of low
// priority on a busy device needs the time.
constexpr int kLookFrames = 2 * kTicksPerSecond;
// A clip waiting for a tap: its first second (the look when it starts playing does the rest).
constexpr int kTapFrames = kTicksPerSecond;
// Ticks added to when a clip that waits for a tap shows a picture: its pictures come after the
// next half second of what the playing timelines need, and before the rest. A child may tap as
// soon as the set-up frame shows: what the tap shows is wanted then, not once all else is made.
constexpr int kTapLater = kTicksPerSecond / 2;
// Likewise for hidden pictures on the stage, which a tap may show.
constexpr int kHiddenLater = 2 * kLookFrames;
// A bound on what waits for the worker: the oldest goes first.
constexpr size_t kMaxQueued = 2 * kMaxPictures;
// A picture asked for is not asked for again for this many calls, unless the cache let it go
// (a worker asking for a raster the cache holds costs a look-up).
constexpr uint64_t kAskAgainAfter = 4 * kTicksPerSecond;
constexpr size_t kMaxAsked = 4096;
constexpr size_t kMaxTurnsAsked = 512;
constexpr size_t kMaxTurnsQueued = 64;
// Hidden pictures up to this share of the stage are made ahead: the glows and buttons a tap
// shows, not whole hidden pages, which would only hold memory.
constexpr double kSmallShare = 1.0 / 8;

// A picture's area on the stage, in stage units².
double area(const Symbol& picture, const Matrix& m) {
    return picture.bounds.width * picture.bounds.height * std::abs(m.a * m.d - m.b * m.c);
}

// The scales a picture under `m` is rasterised at, relative to the output's.
std::tuple<const Symbol*, double, double> rasterKey(const Symbol* symbol, const Matrix& m) {
    return {symbol, quantiseScale(std::hypot(m.a, m.b)), quantiseScale(std::hypot(m.c, m.d))};
}

// The frames a timeline shows on `count` ticks, in order, as it plays on from `current` (0: a
// clip about to be placed, which starts at its frame 1): its own frame actions stop and send it
// on, it loops past its last frame, and once stopped it shows the frame it stopped on. A frame
// with a script of `live`'s own (not one of its frame actions) is taken to stop it, since the
// script may stop it or send it anywhere. `whole`: every frame once, in order, whatever its
// actions, then the last one.
std::vector<int> framesPlayed(const Symbol& symbol, const Clip* live, int current, int count,
                              bool whole) {
    std::vector<int> frames;
    const int total = std::max(1, symbol.frameCount);
    auto stopped = [&](int f) {
        frames.resize(static_cast<size_t>(std::max(count, 0)), f);
        return frames;
    };
    if (whole) {
        for (int f = 1; f <= total && static_cast<int>(frames.size()) < count; ++f) {
            frames.push_back(f);
        }
        return stopped(frames.empty() ? 1 : frames.back());
    }
    if (current > 0 && total <= 1) {
        return stopped(current);
    }
    int f = current <= 0 || current >= total ? 1 : current + 1;
    while (static_cast<int>(frames.size()) < count) {
        frames.push_back(f);
        int next = f >= total ? 1 : f + 1;
        const auto a = std::find_if(symbol.actions.begin(), symbol.actions.end(),
                                    [f](const FrameAction& action) { return action.frame == f; });
        if (a == symbol.actions.end()) {
            if ((live && live->hasFrameScript(f)) || total <= 1) {
                return stopped(f);
            }
        } else {
            switch (a->kind) {
                case FrameActionKind::Stop:
                    return stopped(f);
                case FrameActionKind::Play:
                    break;
                case FrameActionKind::GotoAndStop:
                    if (static_cast<int>(frames.size()) < count) {
                        frames.push_back(std::clamp(a->target, 1, total));
                    }
                    return stopped(frames.back());
                case FrameActionKind::GotoAndPlay:
                    next = std::clamp(a->target, 1, total);
                    break;
            }
        }
        f = next;
    }
    return frames;
}

// Timelines played ahead tick by tick, each nested clip in step with its parent: every picture
// they show, at every scale and in every colour they show it in, once, with the tick it is first
// shown at.
struct TimelineWalk {
    const std::shared_ptr<const LoadedMovie>& movie;
    std::vector<PictureAhead>& out;
    double smallArea;    // hidden pictures larger than this are left out
    bool whole = false;  // every frame of every clip, however long its parent shows it
    // A root frame whose hidden pictures larger than `hiddenOnView` are left out (0: none).
    int rootFrameOnView = 0;
    double hiddenOnView = 0;
    // Where each picture went in `out`, by raster and colour.
    std::map<std::tuple<const Symbol*, double, double, std::array<double, 8>>, size_t> seen = {};
    size_t visits = 0;

    bool full() const { return out.size() >= kMaxPictures || visits >= kMaxVisits; }

    void picture(const Symbol& symbol, const Matrix& m, const ColorTransform& color, bool hidden,
                 int tick) {
        if (hidden && area(symbol, m) > smallArea) {
            return;
        }
        const auto [s, sx, sy] = rasterKey(&symbol, m);
        const std::array<double, 8> c{
            color.redMultiplier, color.greenMultiplier, color.blueMultiplier, color.alphaMultiplier,
            color.redOffset,     color.greenOffset,     color.blueOffset,     color.alphaOffset};
        const auto [at, fresh] = seen.try_emplace({s, sx, sy, c}, out.size());
        if (fresh) {
            out.push_back({movie, &symbol, m, color, tick, hidden});
        } else {
            // Met again: shown as soon as either time shows it.
            PictureAhead& met = out[at->second];
            met.tick = std::min(met.tick, tick);
            met.hidden = met.hidden && hidden;
        }
    }

    // `symbol`'s timeline played on from `current` (see framesPlayed), on the ticks from `tick`
    // on, while its own placement puts it at `at[i]` on the stage on tick `tick + i`. A live
    // clip's objects of the frame on view are on the stage already, and its clips are looked at
    // where they stand (see RasterAhead::collect) unless their placement here moves them
    // through a scale of their own.
    void played(const Symbol& symbol, const Clip* live, int current, const std::vector<Matrix>& at,
                const ColorTransform& color, bool hidden, int tick, int depth) {
        if (depth > kMaxDepth || at.empty()) {
            return;
        }
        const Movie& def = *movie->def;
        const int count = whole ? std::max(static_cast<int>(at.size()), symbol.frameCount)
                                : static_cast<int>(at.size());
        const std::vector<int> frames = framesPlayed(symbol, live, current, count, whole);
        auto stageAt = [&](size_t i) -> const Matrix& { return at[std::min(i, at.size() - 1)]; };
        for (size_t pi = 0; pi < symbol.placements.size(); ++pi) {
            const Placement& p = symbol.placements[pi];
            if (p.symbol < 0 || static_cast<size_t>(p.symbol) >= def.symbols.size()) {
                continue;
            }
            const Symbol& placed = def.symbols[static_cast<size_t>(p.symbol)];
            const ColorTransform c = p.color ? color.concat(*p.color) : color;
            const bool isHidden = hidden || !p.visible;
            // What the root places on the frame on view alone: only its small hidden pictures.
            struct Narrower {
                double& area;
                double wider;
                ~Narrower() { area = wider; }
            } narrower{smallArea, smallArea};
            if (depth == 0 && rootFrameOnView > 0 && p.firstFrame == rootFrameOnView &&
                p.lastFrame == rootFrameOnView) {
                smallArea = hiddenOnView;
            }
            auto covers = [&](int f) { return f >= p.firstFrame && f <= p.lastFrame; };
            auto local = [&](int f) {
                const Keyframe k = p.at(f);
                return Matrix::compose(k.x, k.y, k.scaleX, k.scaleY, k.rotation);
            };
            if (placed.kind == SymbolKind::Picture) {
                for (size_t i = 0; i < frames.size() && !full(); ++i, ++visits) {
                    if (covers(frames[i])) {
                        picture(placed, stageAt(i) * local(frames[i]), c, isHidden,
                                tick + static_cast<int>(i));
                    }
                }
                continue;
            }
            // A clip or button: one object for each run of frames that holds it (it stays
            // through a jump within the run), placed where the run begins.
            for (size_t i = 0; i < frames.size() && !full(); ++visits) {
                if (!covers(frames[i])) {
                    ++i;
                    continue;
                }
                const bool onView = i == 0 && current > 0 && covers(current);
                std::vector<Matrix> childAt;
                size_t j = i;
                for (; j < frames.size() && covers(frames[j]); ++j) {
                    childAt.push_back(stageAt(j) * local(frames[j]));
                }
                const int first = tick + static_cast<int>(i);
                if (!onView) {
                    played(placed, nullptr, 0, childAt, c, isHidden, first, depth + 1);
                } else if (const Clip* child = live ? liveChild(*live, pi, placed) : nullptr;
                           child && moves(childAt)) {
                    // On view already, and its placement takes it through scales of its own:
                    // what it shows from where it stands, at those scales.
                    played(placed, child, child->currentFrame(), childAt, c, isHidden, first,
                           depth + 1);
                }
                i = j;
            }
        }
    }

    // Whether a placement's scale changes over the ticks it is at `at`.
    static bool moves(const std::vector<Matrix>& at) {
        return std::any_of(at.begin(), at.end(), [&](const Matrix& m) {
            return rasterKey(nullptr, m) != rasterKey(nullptr, at.front());
        });
    }

    // The object `live` holds for its placement `index` now, if it is a clip of `symbol`.
    static const Clip* liveChild(const Clip& live, size_t index, const Symbol& symbol) {
        const std::string& name = live.symbol()->placements[index].name;
        for (const DisplayObjectPtr& child : live.children()) {
            const Clip* clip = child->asClip();
            if (clip && clip->symbol() == &symbol && clip->name() == name) {
                return clip;
            }
        }
        return nullptr;
    }

    // A symbol placed at `tick`, from where it starts: a clip at its frame 1.
    void placedSymbol(const Symbol& symbol, int frames, const Matrix& m, bool hidden) {
        if (symbol.kind == SymbolKind::Picture) {
            picture(symbol, m, ColorTransform{}, hidden, 0);
        } else {
            played(symbol, nullptr, 0, std::vector<Matrix>(static_cast<size_t>(frames), m),
                   ColorTransform{}, hidden, 0, 0);
        }
    }
};

bool validRoot(const std::shared_ptr<const LoadedMovie>& movie) {
    return movie && movie->def && movie->def->rootSymbol >= 0 &&
           static_cast<size_t>(movie->def->rootSymbol) < movie->def->symbols.size();
}

}  // namespace

std::vector<PictureAhead> firstFramePictures(const std::shared_ptr<const LoadedMovie>& movie,
                                             int frames) {
    std::vector<PictureAhead> out;
    if (!validRoot(movie)) {
        return out;
    }
    const double stageArea = static_cast<double>(movie->def->stageWidth) * movie->def->stageHeight;
    TimelineWalk walk{movie, out, kSmallShare * stageArea};
    walk.placedSymbol(movie->def->root(), frames, Matrix{}, false);
    return out;
}

std::vector<PictureAhead> everyPicture(const std::shared_ptr<const LoadedMovie>& movie,
                                       int rootFrameOnView) {
    std::vector<PictureAhead> out;
    if (!validRoot(movie)) {
        return out;
    }
    const double stageArea = static_cast<double>(movie->def->stageWidth) * movie->def->stageHeight;
    TimelineWalk walk{movie,
                      out,
                      std::numeric_limits<double>::infinity(),
                      true,
                      rootFrameOnView,
                      kSmallShare * stageArea};
    walk.placedSymbol(movie->def->root(), movie->def->root().frameCount, Matrix{}, false);
    return out;
}

void rasterisePictures(const std::vector<PictureAhead>& pictures, PictureCache& cache,
                       double outputScale, std::vector<RasterPtr>* made) {
    for (const PictureAhead& p : pictures) {
        const double sx = std::hypot(p.m.a, p.m.b), sy = std::hypot(p.m.c, p.m.d);
        if (!p.symbol || sx < 1e-6 || sy < 1e-6 || !std::isfinite(sx) || !std::isfinite(sy)) {
            continue;
        }
        // As the renderer asks: scale quantised relative to the output's, the alpha multiplier
        // painted rather than tinted.
        RasterPtr raster = cache.raster(p.movie, *p.symbol, outputScale * quantiseScale(sx),
                                        outputScale * quantiseScale(sy));
        ColorTransform pixels = p.color;
        if (pixels.alphaOffset == 0) {
            pixels.alphaMultiplier = 1;
        }
        RasterPtr drawn = cache.tinted(raster, pixels);
        if (made && drawn) {
            made->push_back(std::move(drawn));
        }
    }
}

RasterAhead::RasterAhead(PictureCache& cache) : m_cache(cache) {}

RasterAhead::~RasterAhead() {
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->pictures.clear();  // what is still queued is not made
        m_queue->turns.clear();
    }
    wait();
}

bool RasterAhead::timelinesChanged(const Container& stage) {
    m_clipsNow.clear();
    auto walk = [this](const Container& box, auto& self) -> void {
        for (const DisplayObjectPtr& child : box.children()) {
            if (const Clip* clip = child->asClip()) {
                m_clipsNow.push_back({clip, clip->currentFrame(), clip->isPlaying()});
            }
            if (const Container* inner = child->asContainer()) {
                self(*inner, self);
            }
        }
    };
    walk(stage, walk);
    bool changed = m_clipsNow.size() != m_clips.size();
    for (size_t i = 0; !changed && i < m_clipsNow.size(); ++i) {
        const ClipState& now = m_clipsNow[i];
        const ClipState& then = m_clips[i];
        const int total = now.clip->totalFrames();
        const int next = then.frame >= total ? 1 : then.frame + 1;
        changed = now.clip != then.clip || now.playing != then.playing ||
                  (now.playing && total > 1 && now.frame != next);
    }
    m_clips.swap(m_clipsNow);
    return changed;
}

void RasterAhead::look(Player& player, double outputScale) {
    const uint64_t call = m_calls++;
    const bool changed = timelinesChanged(player.stage());
    if (!(outputScale > 0) || (!changed && call < m_lastLook + kLookEvery)) {
        return;
    }
    m_lastLook = call;
    m_smallArea = kSmallShare * player.stageWidth() * player.stageHeight();
    if (outputScale != m_scale) {
        m_asked.clear();
        m_scale = outputScale;
    }
    if (m_asked.size() > kMaxAsked) {
        std::erase_if(m_asked,
                      [call](const auto& asked) { return asked.second + kAskAgainAfter <= call; });
        if (m_asked.size() > kMaxAsked) {
            m_asked.clear();
        }
    }
    std::vector<PictureAhead> found;
    for (const DisplayObjectPtr& child : player.stage().children()) {
        collect(*child, Matrix{}, ColorTransform{}, false, found);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const PictureAhead& a, const PictureAhead& b) { return a.tick < b.tick; });
    std::vector<PictureAhead> fresh;
    for (PictureAhead& p : found) {
        auto [asked, first] = m_asked.try_emplace(rasterKey(p.symbol, p.m), call);
        if (first || asked->second + kAskAgainAfter <= call) {
            asked->second = call;
            fresh.push_back(std::move(p));
        }
    }
    if (!fresh.empty()) {
        hand(std::move(fresh), outputScale);
    }
}

void RasterAhead::hand(std::vector<PictureAhead> fresh, double outputScale) {
    std::shared_ptr<Queue> queue = m_queue;
    {
        std::lock_guard lock(queue->mutex);
        if (queue->scale != outputScale) {
            queue->pictures.clear();
            queue->scale = outputScale;
        }
        // What was queued before is older news: the fresh look goes first, soonest needed
        // first (the queue is taken from its back).
        std::vector<PictureAhead> older = std::move(queue->pictures);
        queue->pictures.clear();
        const size_t keep = kMaxQueued - std::min(kMaxQueued, fresh.size());
        const size_t drop = older.size() - std::min(older.size(), keep);
        queue->pictures.reserve(older.size() - drop + fresh.size());
        for (auto it = older.begin() + static_cast<long>(drop); it != older.end(); ++it) {
            queue->pictures.push_back(std::move(*it));
        }
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
            queue->pictures.push_back(std::move(*it));
        }
    }
    startWorker();
}

void RasterAhead::turn(const RasterPtr& source, const TurnKey& key) {
    if (!source) {
        return;
    }
    // Asked again a while later: the cache may have let it go.
    auto [asked, first] = m_turnsAsked.try_emplace(key, m_calls);
    if (!first && asked->second + kTicksPerSecond > m_calls) {
        return;
    }
    asked->second = m_calls;
    if (m_turnsAsked.size() > kMaxTurnsAsked) {
        const uint64_t now = m_calls;
        std::erase_if(m_turnsAsked,
                      [now](const auto& entry) { return entry.second + kTicksPerSecond <= now; });
    }
    {
        std::lock_guard lock(m_queue->mutex);
        if (m_queue->turns.size() >= kMaxTurnsQueued) {
            m_queue->turns.erase(m_queue->turns.begin());
        }
        m_queue->turns.emplace_back(source, key);
    }
    startWorker();
}

void RasterAhead::startWorker() {
    std::erase_if(m_jobs, [](const std::future<void>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::shared_ptr<Queue> queue = m_queue;
    {
        std::lock_guard lock(queue->mutex);
        if (queue->working) {
            return;
        }
        queue->working = true;
    }
    m_jobs.push_back(WorkerPool::pictures().submit(
        [cache = &m_cache, queue] { workThrough(cache, std::move(queue)); }));
}

void RasterAhead::workThrough(PictureCache* cache, std::shared_ptr<Queue> queue) {
    for (bool first = true;; first = false) {
        std::vector<PictureAhead> one;
        std::pair<RasterPtr, TurnKey> turn;
        double scale = 0;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->turns.empty() && queue->pictures.empty()) {
                queue->working = false;
                return;
            }
            if (!first && WorkerPool::timeUp()) {
                // In the browser the idle slice is spent: the rest in a later one.
                WorkerPool::pictures().submit([cache, queue] { workThrough(cache, queue); });
                return;
            }
            if (!queue->turns.empty()) {
                turn = std::move(queue->turns.back());
                queue->turns.pop_back();
            } else {
                one.push_back(std::move(queue->pictures.back()));
                queue->pictures.pop_back();
                scale = queue->scale;
            }
        }
        if (turn.first) {
            cache->turned(turn.first, turn.second, true);
        } else {
            rasterisePictures(one, *cache, scale);
        }
    }
}

void RasterAhead::wait() {
    for (std::future<void>& job : m_jobs) {
        job.wait();
    }
    m_jobs.clear();
}

void RasterAhead::collect(const DisplayObject& object, const Matrix& parent,
                          const ColorTransform& color, bool hidden,
                          std::vector<PictureAhead>& out) {
    if (out.size() >= kMaxPictures) {
        return;
    }
    const Matrix m = parent * object.localMatrix();
    const ColorTransform c = color.concat(object.colorTransform());
    hidden = hidden || !object.visible() || !(object.alpha() > 0);
    if (const auto* picture = dynamic_cast<const Picture*>(&object)) {
        if (hidden && area(picture->symbol(), m) <= m_smallArea) {
            out.push_back({picture->movie(), &picture->symbol(), m, c, kHiddenLater, true});
        }
        return;
    }
    const Container* box = object.asContainer();
    if (!box) {
        return;
    }
    for (const DisplayObjectPtr& child : box->children()) {
        collect(*child, m, c, hidden, out);
    }
    const Clip* clip = object.asClip();
    if (clip && (clip->isPlaying() || clip->playsOnTap()) && clip->movie() && clip->symbol() &&
        clip->symbol()->kind == SymbolKind::Clip) {
        TimelineWalk walk{clip->movie(), out, m_smallArea};
        // The frame on view is drawn already: what is ahead begins with the next frame.
        walk.played(*clip->symbol(), clip, clip->currentFrame(),
                    std::vector<Matrix>(clip->isPlaying() ? kLookFrames : kTapFrames, m), c, hidden,
                    clip->isPlaying() ? 1 : kTapLater, 0);
    }
}

}  // namespace reel
