#pragma once

// Pictures rasterised before they are drawn, so that a frame rarely rasterises: a loaded movie's
// first frames on the loading thread before it is placed, and, while timelines play, what they
// will place within the next second (and the hidden pictures a tap may show) on a worker of low
// priority. It reads only the movies' definitions and the display list on the thread that owns
// it; the cache does the rest, as it would for the frame that needs the raster.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/display/color_transform.h"
#include "runtime/display/matrix.h"

namespace reel {

class Container;
class Player;
class DisplayObject;
class PictureCache;
struct LoadedMovie;
struct Symbol;

// A picture that is to be drawn: its symbol, where it goes on the stage, its colour transform.
struct PictureAhead {
    std::shared_ptr<const LoadedMovie> movie;
    const Symbol* symbol = nullptr;
    Matrix m;  // picture units to stage units
    ColorTransform color;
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
// them (tinted too). Any thread.
void rasterisePictures(const std::vector<PictureAhead>& pictures, PictureCache& cache,
                       double outputScale);

class RasterAhead {
  public:
    // Not owning `cache`.
    explicit RasterAhead(PictureCache& cache);

    // After a frame: every few calls, the pictures the playing clips on the player's stage
    // place within the next second, and the small ones hidden on it now (glows, buttons a tap
    // shows), go to a worker.
    void look(Player& player, double outputScale);
    // Until what went to a worker is done (tests, benchmarks).
    void wait();

  private:
    void collect(const DisplayObject& object, const Matrix& parent, const ColorTransform& color,
                 bool hidden, std::vector<PictureAhead>& out);

    double m_smallArea = 0;  // stage units²: hidden pictures up to this size are made ahead

    PictureCache& m_cache;
    uint64_t m_calls = 0;
    double m_scale = 0;
    // What went to a worker already, forgotten now and then (the cache may have let it go).
    std::set<std::tuple<const Symbol*, double, double>> m_asked;
    std::vector<std::future<void>> m_jobs;
};

}  // namespace reel
