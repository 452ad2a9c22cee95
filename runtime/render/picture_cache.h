#pragma once

// Rasterised pictures, kept so that no picture is drawn from its SVG more than once per scale.
// Bounded LRU caches: pictures at a scale, their colour-transformed versions, turned versions
// of pictures that stay turned, and the alpha masks hit testing reads. Entries go when their
// picture's movie goes.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/movie/color_transform.h"
#include "runtime/movie/matrix.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/lru_cache.h"
#include "runtime/render/packed_pixels.h"
#include "runtime/svg/svg_document.h"

namespace reel {

class Picture;
struct LoadedMovie;
struct Symbol;

// The scale a picture is rasterised at for a wanted `scale`: the next step up on a ladder of
// eight steps per doubling, so that small changes (a tween, a wobble) reuse one raster and the
// raster is never coarser than the screen.
double quantiseScale(double scale);

struct RasterKey {
    uint64_t document = 0;
    double width = 0, height = 0;   // the symbol's bounds, in picture units
    double scaleX = 0, scaleY = 0;  // raster pixels per picture unit
    auto operator<=>(const RasterKey&) const = default;
};

// Pixels (x, y) of an image with x in [left, left + width) and y in [top, top + height).
struct PixelBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox&) const = default;
};

// The smallest box that holds every pixel of `image` that is not zero (fully transparent
// pixels are zero words): drawn over anything, the pixels outside it change nothing.
PixelBox inkedBox(const FrameBuffer& image);

// Whether a raster's pixels are given back while a copy of them is held elsewhere (a window's
// texture; see PictureCache::discardPixels). Copied with the raster.
struct PixelsDiscarded {
    mutable std::atomic<bool> on{false};
    PixelsDiscarded() = default;
    PixelsDiscarded(const PixelsDiscarded& other) : on(other.on.load()) {}
    PixelsDiscarded& operator=(const PixelsDiscarded& other) {
        on = other.on.load();
        return *this;
    }
};

// A picture drawn into its bounds: pixel (i, j) covers the picture point
// (bounds.x + i / scaleX, bounds.y + j / scaleY).
struct Raster {
    RasterKey key;
    FrameBuffer image;
    uint64_t serial = 0;                      // unique to this image, for caches derived from it
    bool opaque = false;                      // every pixel fully opaque
    PixelBox inked;                           // inkedBox(image): empty when nothing shows
    std::weak_ptr<const SvgDocument> source;  // not owning: the movie owns its pictures
    PixelsDiscarded discarded;                // image reads as transparent until restored
    PackedPixels packed;  // when packing is on and they pack small: restored from here
};
using RasterPtr = std::shared_ptr<const Raster>;

// A raster of pixels drawn elsewhere than from a picture (a front end's marks over the stage),
// with a serial of its own.
RasterPtr rasterOfPixels(FrameBuffer image);

// A raster resampled through a turn (or shear) and a sub-pixel offset, ready to be copied to
// whole pixels: its image goes at (left, top) relative to the whole-pixel part of the offset.
struct TurnedRaster {
    FrameBuffer image;
    int left = 0, top = 0;
};
using TurnedRasterPtr = std::shared_ptr<const TurnedRaster>;

struct TurnKey {
    uint64_t raster = 0;                // Raster::serial
    double a = 1, b = 0, c = 0, d = 1;  // the linear part, raster pixels to output pixels
    int phaseX = 0, phaseY = 0;         // the sub-pixel offset, in eighths of a pixel
    auto operator<=>(const TurnKey&) const = default;
};

// The defaults hold a scene's pictures and those of the scene before it on a 1024 x 768 screen.
// On a 2048 x 1536 one a scene's full-stage layers alone fill the raster budget: a frame then
// keeps what it draws past the limit (see beginFrame) rather than making it again every frame.
struct PictureCacheLimits {
    size_t rasterBytes = 48u << 20;
    size_t tintedBytes = 16u << 20;
    size_t turnedBytes = 16u << 20;
    size_t maskBytes = 8u << 20;
    // The resident movie's pictures (the shell's, on screen for the whole run) are kept apart,
    // so that a scene's pictures never push them out; this much at an output scale of 1, and
    // as much more as the output has more pixels (see setOutputScale), so that the same
    // pictures stay whatever the screen.
    size_t residentBytes = 32u << 20;
    // A raster larger than this is made at a lower scale (and drawn enlarged).
    size_t maxRasterPixels = 8u << 20;
    size_t maxMaskPixels = 4u << 20;
};

struct PictureCacheStats {
    uint64_t parsed = 0;             // SVGs parsed here (movies that were not prepared)
    uint64_t rasterised = 0;         // pictures drawn from their SVG for display
    uint64_t rasterisedDrawing = 0;  // of those, on the thread that draws, while it draws
    uint64_t tinted = 0;             // colour-transformed rasters made
    uint64_t turned = 0;             // turned rasters made
    uint64_t masked = 0;             // hit-test masks made
    uint64_t failed = 0;             // SVGs that could not be parsed or drawn
};

class PictureCache;

// The way to a cache for what may outlive it (a movie's purge when it goes, the work a load
// hands to a worker): the cache is used only while it is there, and it goes only once no such
// use is under way.
class PictureCacheLink {
  public:
    // Runs `work` with the cache; false, without running it, once the cache has gone.
    template <class F>
    bool use(F&& work) const {
        std::shared_lock lock(m_mutex);
        if (!m_cache) {
            return false;
        }
        work(*m_cache);
        return true;
    }

  private:
    friend class PictureCache;
    mutable std::shared_mutex m_mutex;
    PictureCache* m_cache = nullptr;
};
using PictureCacheLinkPtr = std::shared_ptr<const PictureCacheLink>;

class PictureCache {
  public:
    explicit PictureCache(PictureCacheLimits limits = {});
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    PictureCacheLinkPtr link() const { return m_link; }

    // The parsed SVG of `picture`: the one its movie was prepared with, else parsed here once
    // per movie. Null when the SVG cannot be parsed.
    SvgDocumentPtr document(const Picture& picture);

    // `picture` rasterised at (about) the scale given, in raster pixels per picture unit;
    // see Raster for the scale it has. Null when there is nothing to draw.
    // Any thread: a raster being made elsewhere is waited for, not made twice, and the cache
    // is not locked while a picture is rasterised.
    RasterPtr raster(const Picture& picture, double scaleX, double scaleY);
    RasterPtr raster(const std::shared_ptr<const LoadedMovie>& movie, const Symbol& symbol,
                     double scaleX, double scaleY);

    // The raster raster() would return now, if it is made already; null otherwise (nothing is
    // made or waited for).
    RasterPtr find(const Picture& picture, double scaleX, double scaleY);

    // The movie whose pictures stay cached apart from the rest (see PictureCacheLimits).
    // `frameOnView`: its root timeline's frame on view (see everyPicture).
    void setResident(const std::shared_ptr<const LoadedMovie>& movie, int frameOnView = 0);
    // The scale of the output last drawn to, in output pixels per stage unit; 0 before any.
    // Work done ahead rasterises at this scale, and the resident movie's budget follows it.
    // Once both are known, and again whenever either changes, every picture the resident movie
    // shows is rasterised at that scale on a worker of low priority, so that none of its screens
    // rasterises on the thread that draws when it first shows.
    void setOutputScale(double scale);
    // Until the resident movie's pictures are made (tests, benchmarks).
    void waitForResident();
    // Whether the resident movie's pictures are made ahead (on unless a test turns it off).
    void setResidentAhead(bool on) { m_residentAheadOn = on; }
    double outputScale() const { return m_outputScale; }

    // Gives back the pixels of `raster`, which a window holds as a texture, when it is the
    // cached raster of its picture and can be drawn again; false otherwise. Its size, opacity
    // and inked box stay. Call from the thread that draws.
    bool discardPixels(const RasterPtr& raster);
    // Puts a raster's discarded pixels back, the same as they were (unpacked, or drawn from
    // the SVG again); before reading them.
    void restorePixels(const RasterPtr& raster);
    // Whether rasters made from now on keep their pixels packed too, where they can be
    // discarded (for a window that composites: see Raster::packed).
    void setPacking(bool on) { m_packing = on; }

    // Rasters a load made for the first frame of its movie, before the movie arrives: a window
    // that composites may upload them while it waits for its next tick (takeOffered), so that
    // the frame the movie arrives in does not. Any thread; `offered`, when set, is called (on
    // the offering thread) each time some are offered.
    void offer(const std::vector<RasterPtr>& rasters);
    // The rasters offered since the last call that are still cached, soonest offered first.
    std::vector<RasterPtr> takeOffered();
    // Set before any load runs: called from the loading threads.
    void setOfferedObserver(std::function<void()> offered) {
        m_offeredObserver = std::move(offered);
    }

    // `base` with `transform` applied to its pixels.
    RasterPtr tinted(const RasterPtr& base, const ColorTransform& transform);

    // `source` resampled through `key`'s linear part and phase; with `make` false, only one
    // made before. Null when there is none.
    TurnedRasterPtr turned(const RasterPtr& source, const TurnKey& key, bool make);

    // Whether the picture's pixel at its own point (x, y) is not fully transparent, from a
    // rasterisation at scale 1 (smaller for huge pictures).
    bool opaqueAt(const Picture& picture, double x, double y);

    // Drops what belongs to movies that have gone.
    void purge();
    // Starts drawing a frame: what it draws stays cached at least until the next frame, even
    // beyond the limits (hit-test masks excepted). With packing on, packed rasters no frame has
    // drawn for a while give back their pixels.
    void beginFrame();
    void clear();

    PictureCacheStats stats() const;
    size_t bytes() const;

  private:
    struct TintKey {
        RasterKey raster;
        std::array<double, 8> transform{};
        // Not <=>: the browser build's standard library has none for std::array.
        bool operator<(const TintKey& other) const {
            return std::tie(raster, transform) < std::tie(other.raster, other.transform);
        }
    };
    struct Mask {
        int width = 0, height = 0;
        double scaleX = 1, scaleY = 1;
        std::vector<uint8_t> alpha;
    };
    struct ParsedMovie {
        std::weak_ptr<const LoadedMovie> movie;
        std::map<std::string, SvgDocumentPtr> documents;  // null: the SVG failed
    };

    SvgDocumentPtr documentLocked(const std::shared_ptr<const LoadedMovie>& movie,
                                  const std::string& asset);
    // Thread-safe: touches nothing of the cache. `failed` is set when the SVG did not draw.
    // Packed: its pixels also packed (see setPacking); with `packedOnly`, given back at once
    // where they pack, until something reads them.
    enum class Packing { None, Packed, PackedOnly };
    static Raster makeRaster(const SvgDocumentPtr& doc, const RasterKey& key, bool& failed,
                             Packing packing = Packing::None);
    static bool drawRaster(const SvgDocument& doc, const RasterKey& key, cairo_surface_t* image);
    void restoreLocked(const Raster& raster);
    // Whether the calling thread makes pictures ahead of the thread that draws (which has begun
    // a frame): what it makes is not drawn at once.
    bool madeAhead() const;
    bool onDrawingThread() const;
    void purgeLocked();
    // Starts rasterising the resident movie's pictures ahead, when there are both a resident
    // movie and a scale; what is under way for another movie or scale stops.
    void residentAhead();
    // One job of that work: the movie's pictures from `from` on. It hands the rest to a new
    // job whenever other work waits for the worker.
    void submitResident(std::weak_ptr<const LoadedMovie> movie, size_t from, uint64_t start,
                        double scale, int onView);

    PictureCacheLimits m_limits;
    std::shared_ptr<PictureCacheLink> m_link = std::make_shared<PictureCacheLink>();
    mutable std::mutex m_mutex;
    std::map<const LoadedMovie*, ParsedMovie> m_parsed;
    LruCache<RasterKey, Raster> m_rasters;
    LruCache<RasterKey, Raster> m_residentRasters;
    std::weak_ptr<const LoadedMovie> m_resident;
    std::atomic<bool> m_residentAheadOn{true};
    std::atomic<int> m_residentFrame{0};
    std::atomic<uint64_t> m_residentAhead{0};  // counts the starts: an older job stops
    std::vector<std::future<void>> m_residentJobs;
    std::set<RasterKey> m_making;  // rasters being made, outside the lock
    std::condition_variable m_made;
    std::atomic<double> m_outputScale{0};
    std::atomic<bool> m_packing{false};
    std::atomic<std::thread::id> m_drawing{};  // the thread that last began a frame
    uint64_t m_framesBegun = 0;
    std::vector<std::weak_ptr<const Raster>> m_offered;
    std::function<void()> m_offeredObserver;
    LruCache<TintKey, Raster> m_tinted;
    LruCache<TurnKey, TurnedRaster> m_turned;
    LruCache<RasterKey, Mask> m_masks;
    PictureCacheStats m_stats;
};

}  // namespace reel
