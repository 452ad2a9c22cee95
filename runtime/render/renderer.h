#pragma once

// Draws a stage (a display list) to pixels. The one drawing path of the window and of headless
// screenshots: a window presenter renders into a FrameBuffer of its own size each tick and
// uploads it; a screenshot renders into one of the stage's size.
//
// Pictures are drawn from rasters cached per picture and scale (see PictureCache), at the
// output's real resolution, so they are sharp on any screen and never re-rasterised per tick.

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/movie/color_transform.h"
#include "runtime/movie/matrix.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/frame_damage.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/raster_ahead.h"
#include "runtime/render/stage_mapping.h"

namespace reel {

class Container;
class DisplayObject;
class Picture;
class Player;

inline constexpr uint32_t kBarColor = 0x101418;    // around the stage
inline constexpr uint32_t kStageColor = 0xFFFFFF;  // behind the stage's content

struct RenderStats {
    int picturesDrawn = 0;
    int picturesCulled = 0;   // outside the stage's rectangle
    int picturesCovered = 0;  // under an opaque picture that covers the whole stage
    int resampled = 0;        // drawn through a scale or turn rather than copied
    int standIns = 0;         // drawn from a raster of the output size before (see setWorkAhead)
    int picturesBlank = 0;    // left out: fully transparent at the scale shown
};

// One picture of a frame as a compositor draws it: its raster (tinted as shown), the matrix
// from raster pixels to output pixels, and the opacity to paint it with; `source`, what it
// stands for (the picture on the stage, or a front end's mark), to tell frames apart by.
struct DrawItem {
    RasterPtr raster;
    Matrix r;
    double alpha = 1;
    const void* source = nullptr;
};

// The items as FrameDamage compares them.
std::vector<DamageItem> damageItems(const std::vector<DrawItem>& items);

// A frame as a list to composite, back to front, over the bars and the stage's background,
// clipped to the stage's rectangle.
struct FramePlan {
    StageMapping mapping;
    std::vector<DrawItem> items;
    bool stageCovered = false;      // the first item is opaque and covers the whole stage
    PictureCache* cache = nullptr;  // where the rasters are cached

    // The stage's rectangle on the output, which the items are clipped to.
    PixelBox stageBox() const { return {mapping.left, mapping.top, mapping.width, mapping.height}; }
};

class Renderer {
  public:
    // Not owning `cache`; it must outlive the renderer.
    explicit Renderer(PictureCache& cache);

    // Where frames are shown one after another (a window): the shell's pictures stay cached
    // apart, loads rasterise a movie's first frames at this output's scale, and what the
    // playing timelines will show is rasterised ahead on a worker (see RasterAhead). When the
    // output's scale changes (a window resized), the pictures are rasterised again on a worker
    // and, until each is ready, drawn from the raster the frame before used, scaled: frames
    // during a resize may be softer, every other frame is the same either way.
    void setWorkAhead(bool on) { m_workAhead = on; }
    // Until the work handed to workers so far is done (tests, benchmarks).
    void waitForWorkAhead();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // The player's stage, fitted into `out` (see StageMapping).
    void render(Player& player, FrameBuffer& out);
    void render(const Container& stage, int stageWidth, int stageHeight, FrameBuffer& out);
    // The same into `out`, which holds the frame drawn there before, but only where this frame
    // differs from it (see FrameDamage; `damage` has seen every frame drawn into `out`), with
    // `overlays` (rasters placed on the output, clipped to the stage) drawn over the stage.
    // Returns the rectangles drawn: empty when nothing changed. The pixels come out as a whole
    // render() draws them.
    std::vector<PixelBox> renderChanged(Player& player, FrameBuffer& out, FrameDamage& damage,
                                        const std::vector<DrawItem>& overlays = {});

    // The player's stage for an output of `width` x `height` as a list of rasters to composite
    // (on a GPU), the same pictures placed as render() draws them.
    FramePlan plan(Player& player, int width, int height);

    // Whether rendering into `out` now would draw the same as the last frame rendered there:
    // the same pictures, placed and coloured the same, at the same output size.
    bool unchanged(Player& player, const FrameBuffer& out);
    bool unchanged(Player& player, int width, int height);

    // The mapping of the last frame rendered: for mapping taps back to the stage.
    const StageMapping& mapping() const { return m_mapping; }
    const RenderStats& lastStats() const { return m_stats; }
    PictureCache& cache() { return m_cache; }

  private:
    // A picture that is shown, with what its parents give it.
    struct ShownPicture {
        const Picture* picture;
        Matrix m;              // picture units to output pixels
        ColorTransform color;  // concatenated through its parents
        double alpha;          // multiplied through its parents
    };
    // What makes a shown picture look the way it does, kept to compare the next frame with.
    struct ShownLook {
        std::weak_ptr<const DisplayObject> picture;
        Matrix m;
        ColorTransform color;
        double alpha;
    };
    // A picture as it would be drawn: its raster (tinted), raster pixels to output pixels, and
    // the opacity to paint with.
    struct Placement {
        RasterPtr raster;
        Matrix r;
        double alpha = 1;
        bool scaledOnly = false;  // neither turned nor mirrored
        bool copied = false;      // at the raster's own scale: copied to whole pixels
        const void* source = nullptr;
    };

    // What a frame shows of the stage.
    struct ShownOnStage {
        std::vector<ShownPicture> pictures;  // in drawing order
        bool covered = false;  // a picture covers the whole stage: those under it are left out
        size_t first = 0;      // the first picture not left out
    };
    // A frame begun at `width` x `height` pixels: the stage mapped onto them, the cache's frame
    // begun, and the pictures shown (remembered, see unchanged()).
    ShownOnStage beginDrawing(const Container& stage, int stageWidth, int stageHeight, int width,
                              int height);
    // The pictures under `object` that are shown, in drawing order.
    void collectShown(const DisplayObject& object, const Matrix& parent,
                      const ColorTransform& parentColor, double parentAlpha,
                      std::vector<ShownPicture>& out);
    std::optional<Placement> place(const ShownPicture& shown);
    bool coversStage(const ShownPicture& shown);
    // The stage drawn into `out`: whole, or where `damage` finds it changed.
    std::vector<PixelBox> draw(const Container& stage, int stageWidth, int stageHeight,
                               FrameBuffer& out, const std::vector<DrawItem>& overlays,
                               FrameDamage* damage);
    // `shown` as it will be drawn; none when it is culled, left out or blank (counted so).
    std::optional<Placement> placeShown(const ShownPicture& shown);
    // An overlay drawn over the stage, as it will be drawn.
    static Placement overlayPlacement(const DrawItem& item);
    // The bars beside the stage, the stage's background and `placed`, drawn into `out` inside
    // m_drawn.
    void paint(FrameBuffer& out, const std::vector<Placement>& placed);
    // Drawn inside m_drawn (where the frame is drawn).
    void drawPlaced(const Placement& placed);
    void fillStage();
    // `image` at whole pixels (x, y); only its `inked` box changes the output.
    void blit(const FrameBuffer& image, int x, int y, double alpha, bool opaque,
              const PixelBox& inked);
    void resample(const FrameBuffer& image, const Matrix& rasterToOutput, double alpha);

    PictureCache& m_cache;
    bool m_workAhead = false;
    RasterAhead m_ahead{m_cache};
    StageMapping m_mapping;
    RenderStats m_stats;
    cairo_t* m_cr = nullptr;  // while rendering, on m_target
    FrameBuffer* m_target = nullptr;
    std::vector<PixelBox> m_drawn;  // while rendering: the rectangles drawn
    bool m_stageFilled = false;
    // A frame at m_mapping's scale begins: when the scale changed, the rasters the last frame
    // used stand in for those of the new scale until a worker has made them.
    void beginScale();
    void endScale();
    RasterPtr standIn(const ShownPicture& shown, double scaleX, double scaleY);
    using StandInKey = std::tuple<uint64_t, double, double>;  // document, bounds' size
    static StandInKey standInKey(const Raster& raster);
    double m_scale = 0;                          // of the last frame drawn
    std::map<StandInKey, RasterPtr> m_used;      // untinted rasters of the frame being drawn
    std::map<StandInKey, RasterPtr> m_lastUsed;  // and of the frame before
    std::map<StandInKey, RasterPtr> m_standIns;  // of an earlier scale, while a resize settles
    std::set<std::tuple<const Symbol*, double, double>> m_remaking;
    std::shared_ptr<std::atomic<uint64_t>> m_resize = std::make_shared<std::atomic<uint64_t>>(0);
    std::vector<std::future<void>> m_remakes;
    bool m_standInsShown = false;  // the last frame drew a stand-in

    void rememberShown(const Container& stage, const std::vector<ShownPicture>& shown, int width,
                       int height);
    void beforeFrame(Player& player);
    void afterFrame(Player& player);

    std::vector<ShownLook> m_lastShown;
    const Container* m_lastStage = nullptr;
    int m_lastWidth = 0, m_lastHeight = 0;
    // The frame each recent turn was last drawn in: a turn drawn again within a few frames is
    // one that stays (or comes back), and is cached.
    std::map<TurnKey, uint64_t> m_recentTurns;
    uint64_t m_frame = 0;
};

}  // namespace reel
