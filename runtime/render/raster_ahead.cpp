#include "runtime/render/raster_ahead.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "runtime/core/loaded_movie.h"
#include "runtime/core/player.h"
#include "runtime/core/worker_pool.h"
#include "runtime/display/clip.h"
#include "runtime/display/container.h"
#include "runtime/display/display_object.h"
#include "runtime/render/picture_cache.h"

namespace reel {

namespace {

constexpr int kMaxDepth = 12;
constexpr size_t kMaxPictures = 1024;  // a bound on one look, whatever a movie nests
constexpr int kLookEvery = 6;          // ticks between looks
constexpr int kLookFrames = kTicksPerSecond;
constexpr size_t kMaxAsked = 4096;
// Hidden pictures up to this share of the stage are made ahead: the glows and buttons a tap
// shows, not whole hidden pages, which would only hold memory.
constexpr double kSmallShare = 1.0 / 8;

// A picture's area on the stage, in stage units².
double area(const Symbol& picture, const Matrix& m) {
    return picture.bounds.width * picture.bounds.height * std::abs(m.a * m.d - m.b * m.c);
}

struct TimelineWalk {
    const std::shared_ptr<const LoadedMovie>& movie;
    std::vector<PictureAhead>& out;
    double smallArea;    // hidden pictures larger than this are left out
    bool whole = false;  // a clip's whole timeline, however long its parent shows it
    // A root frame whose hidden pictures larger than `hiddenOnView` are left out (0: none).
    int rootFrameOnView = 0;
    double hiddenOnView = 0;
    // What `out` holds: a picture at one scale in one colour is listed once, however many
    // frames and placements show it.
    std::set<std::tuple<const Symbol*, double, double, std::array<double, 8>>> listed = {};

    // The pictures `symbol` shows on frames from..to of its own timeline (all of them, or only
    // those placed after `from`), under `m` and `color`.
    void timeline(const Symbol& symbol, int from, int to, const Matrix& m,
                  const ColorTransform& color, bool enteringOnly, bool hidden, int depth) {
        const Movie& def = *movie->def;
        for (const Placement& p : symbol.placements) {
            if (out.size() >= kMaxPictures) {
                return;
            }
            if (p.lastFrame < from || p.firstFrame > to || (enteringOnly && p.firstFrame <= from) ||
                p.symbol < 0 || static_cast<size_t>(p.symbol) >= def.symbols.size()) {
                continue;
            }
            const int first = std::max(from, p.firstFrame);
            const ColorTransform c = p.color ? color.concat(*p.color) : color;
            // A tween passes through scales of its own (a picture popping in grows over a few
            // frames): each one is a raster of its own.
            std::vector<std::pair<double, double>> scales;
            for (int f = first; f <= std::min(to, p.lastFrame); ++f) {
                const Keyframe k = p.at(f);
                const Matrix placed = m * Matrix::compose(k.x, k.y, k.scaleX, k.scaleY, k.rotation);
                const std::pair<double, double> scale{
                    quantiseScale(std::hypot(placed.a, placed.b)),
                    quantiseScale(std::hypot(placed.c, placed.d))};
                if (std::find(scales.begin(), scales.end(), scale) != scales.end()) {
                    continue;
                }
                scales.push_back(scale);
                const double wider = smallArea;
                if (depth == 0 && p.firstFrame == rootFrameOnView &&
                    p.lastFrame == rootFrameOnView) {
                    smallArea = hiddenOnView;
                }
                placedSymbol(def.symbols[static_cast<size_t>(p.symbol)], to - f + 1, placed, c,
                             hidden || !p.visible, depth + 1);
                smallArea = wider;
                if (!tweened(p)) {
                    break;
                }
            }
        }
    }

    // Whether the placement's scale changes between its keyframes.
    static bool tweened(const Placement& p) {
        return std::any_of(p.keys.begin(), p.keys.end(), [&](const Keyframe& k) {
            return k.scaleX != p.keys.front().scaleX || k.scaleY != p.keys.front().scaleY;
        });
    }

    // A symbol placed for `frames` frames: a clip starts at its frame 1.
    void placedSymbol(const Symbol& symbol, int frames, const Matrix& m,
                      const ColorTransform& color, bool hidden, int depth) {
        if (depth > kMaxDepth) {
            return;
        }
        switch (symbol.kind) {
            case SymbolKind::Picture:
                if ((!hidden || area(symbol, m) <= smallArea) &&
                    listed
                        .emplace(&symbol, quantiseScale(std::hypot(m.a, m.b)),
                                 quantiseScale(std::hypot(m.c, m.d)),
                                 std::array<double, 8>{color.redMultiplier, color.greenMultiplier,
                                                       color.blueMultiplier, color.alphaMultiplier,
                                                       color.redOffset, color.greenOffset,
                                                       color.blueOffset, color.alphaOffset})
                        .second) {
                    out.push_back({movie, &symbol, m, color});
                }
                break;
            case SymbolKind::Clip:
                timeline(symbol, 1, whole ? symbol.frameCount : std::min(symbol.frameCount, frames),
                         m, color, false, hidden, depth);
                break;
            case SymbolKind::Button:
                timeline(symbol, 1, 1, m, color, false, hidden, depth);
                break;
        }
    }
};

}  // namespace

std::vector<PictureAhead> firstFramePictures(const std::shared_ptr<const LoadedMovie>& movie,
                                             int frames) {
    std::vector<PictureAhead> out;
    if (!movie || !movie->def || movie->def->rootSymbol < 0 ||
        static_cast<size_t>(movie->def->rootSymbol) >= movie->def->symbols.size()) {
        return out;
    }
    const double stageArea = static_cast<double>(movie->def->stageWidth) * movie->def->stageHeight;
    TimelineWalk walk{movie, out, kSmallShare * stageArea};
    walk.placedSymbol(movie->def->root(), frames, Matrix{}, ColorTransform{}, false, 0);
    return out;
}

std::vector<PictureAhead> everyPicture(const std::shared_ptr<const LoadedMovie>& movie,
                                       int rootFrameOnView) {
    std::vector<PictureAhead> out;
    if (!movie || !movie->def || movie->def->rootSymbol < 0 ||
        static_cast<size_t>(movie->def->rootSymbol) >= movie->def->symbols.size()) {
        return out;
    }
    const double stageArea = static_cast<double>(movie->def->stageWidth) * movie->def->stageHeight;
    TimelineWalk walk{movie,
                      out,
                      std::numeric_limits<double>::infinity(),
                      true,
                      rootFrameOnView,
                      kSmallShare * stageArea};
    walk.placedSymbol(movie->def->root(), movie->def->root().frameCount, Matrix{}, ColorTransform{},
                      false, 0);
    return out;
}

void rasterisePictures(const std::vector<PictureAhead>& pictures, PictureCache& cache,
                       double outputScale) {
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
        cache.tinted(raster, pixels);
    }
}

RasterAhead::RasterAhead(PictureCache& cache) : m_cache(cache) {}

void RasterAhead::look(Player& player, double outputScale) {
    const Container& stage = player.stage();
    m_smallArea = kSmallShare * player.stageWidth() * player.stageHeight();
    if (m_calls++ % kLookEvery != 0 || !(outputScale > 0)) {
        return;
    }
    if (outputScale != m_scale || m_asked.size() > kMaxAsked) {
        m_asked.clear();
        m_scale = outputScale;
    }
    std::vector<PictureAhead> found;
    for (const DisplayObjectPtr& child : stage.children()) {
        collect(*child, Matrix{}, ColorTransform{}, false, found);
    }
    std::vector<PictureAhead> fresh;
    for (PictureAhead& p : found) {
        const auto key = std::make_tuple(p.symbol, quantiseScale(std::hypot(p.m.a, p.m.b)),
                                         quantiseScale(std::hypot(p.m.c, p.m.d)));
        if (m_asked.insert(key).second) {
            fresh.push_back(std::move(p));
        }
    }
    if (fresh.empty()) {
        return;
    }
    std::erase_if(m_jobs, [](const std::future<void>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    PictureCache* cache = &m_cache;
    m_jobs.push_back(
        WorkerPool::pictures().submit([cache, outputScale, pictures = std::move(fresh)] {
            rasterisePictures(pictures, *cache, outputScale);
        }));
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
            out.push_back({picture->movie(), &picture->symbol(), m, c});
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
    if (clip && clip->isPlaying() && clip->movie() && clip->symbol() &&
        clip->symbol()->kind == SymbolKind::Clip) {
        const int now = clip->currentFrame();
        const int to = std::min(clip->totalFrames(), now + kLookFrames);
        TimelineWalk walk{clip->movie(), out, m_smallArea};
        walk.timeline(*clip->symbol(), now, to, m, c, true, hidden, 0);
    }
}

}  // namespace reel
