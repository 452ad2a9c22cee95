#pragma once

// Pictures rasterised before they are drawn, so that a frame rarely rasterises: a loaded movie's
// first frames on the loading thread before it is placed, and, while timelines play, what they
// will show within the next two seconds (every scale a tween passes through, and the hidden
// pictures a tap may show) on a worker of low priority, the soonest needed first. Clips that
// wait for a tap to play (see Clip::setPlaysOnTap) have their first second made too, after the
// next half second of the playing timelines. It reads only the movies' definitions and the display
// list on the thread that owns it; the cache does the rest, as it would for the frame that needs
// the raster.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/movie/color_transform.h"
#include "runtime/movie/matrix.h"
#include "runtime/render/picture_cache.h"

namespace reel {

class Clip;
class Container;
class Player;
class DisplayObject;
class PictureCache;
struct LoadedMovie;
struct Symbol;

// A picture that is to be drawn: its symbol, where it goes on the stage, its colour transform,
// how many ticks from now it is first there, and whether it is hidden then (for a tap to show).
struct PictureAhead {
    std::shared_ptr<const LoadedMovie> movie;
    const Symbol* symbol = nullptr;
    Matrix m;  // picture units to stage units
    ColorTransform color;
    int tick = 0;
    bool hidden = false;
};

// The pictures `movie`'s root timeline shows on frames 1..frames, its root placed on the stage
// as it is.
std::vector<PictureAhead> firstFramePictures(const std::shared_ptr<const LoadedMovie>& movie,
                                             int frames);

// Every picture `movie`'s timelines show, on any of their frames, hidden ones included; but of
// what the root places on `rootFrameOnView` alone, only the small hidden pictures: that frame is
// drawn already, and the large pictures its taps may show (a page of text) may never come.
std::vector<PictureAhead> everyPicture(const std::shared_ptr<const LoadedMovie>& movie,
                                       int rootFrameOnView = 0);

// Rasterises `pictures` at `outputScale` output pixels per stage unit, as the renderer will want
// them (tinted too). Any thread. `made`, when given, gets the rasters as the renderer will draw
// them.
void rasterisePictures(const std::vector<PictureAhead>& pictures, PictureCache& cache,
                       double outputScale, std::vector<RasterPtr>* made = nullptr);

class RasterAhead {
  public:
    // Not owning `cache`.
    explicit RasterAhead(PictureCache& cache);
    ~RasterAhead();

    // After a frame: at once when a timeline started, stopped or jumped, else every few calls,
    // the pictures on the player's stage that the next two seconds need go to a worker.
    void look(Player& player, double outputScale);
    // `source` turned as `key` has it (see PictureCache::turned), made on the worker before
    // anything else that waits there: a frame drew it turned again.
    void turn(const RasterPtr& source, const TurnKey& key);
    // Until what went to a worker is done (tests, benchmarks).
    void wait();

  private:
    using AskedKey = std::tuple<const Symbol*, double, double>;
    // A clip of the stage as the last frame left it.
    struct ClipState {
        const Clip* clip;
        int frame;
        bool playing;
        bool operator==(const ClipState&) const = default;
    };
    // What waits for the worker, the soonest needed last.
    struct Queue {
        std::mutex mutex;
        std::vector<std::pair<RasterPtr, TurnKey>> turns;
        std::vector<PictureAhead> pictures;
        bool working = false;
        double scale = 0;
    };

    bool timelinesChanged(const Container& stage);
    void collect(const DisplayObject& object, const Matrix& parent, const ColorTransform& color,
                 bool hidden, std::vector<PictureAhead>& out);
    void hand(std::vector<PictureAhead> fresh, double outputScale);
    void startWorker();
    // The worker's job: the queue's pictures and turns, until it is empty (in the browser, until
    // the idle slice is spent, the rest in a new job).
    static void workThrough(PictureCache* cache, std::shared_ptr<Queue> queue);

    double m_smallArea = 0;  // stage units²: hidden pictures up to this size are made ahead

    PictureCache& m_cache;
    uint64_t m_calls = 0;
    uint64_t m_lastLook = 0;
    double m_scale = 0;
    std::vector<ClipState> m_clips, m_clipsNow;
    // What went to a worker already and when (in calls), asked again once the cache may have
    // let it go.
    std::map<AskedKey, uint64_t> m_asked;
    std::map<TurnKey, uint64_t> m_turnsAsked;  // and when, in calls of look
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    std::vector<std::future<void>> m_jobs;
};

}  // namespace reel
