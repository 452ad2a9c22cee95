#include "runtime/render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/player.h"
#include "runtime/display/container.h"
#include "runtime/display/display_object.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/affine_blit.h"

namespace reel {

namespace {

void setColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// How many frames back a turn counts as drawn again.
constexpr uint64_t kRecentFrames = 8;

bool overlaps(const Rect& r, const StageMapping& m) {
    return r.x < m.left + m.width && r.y < m.top + m.height && r.x + r.width > m.left &&
           r.y + r.height > m.top;
}

}  // namespace

std::vector<DamageItem> damageItems(const std::vector<DrawItem>& items) {
    std::vector<DamageItem> out;
    out.reserve(items.size());
    for (const DrawItem& item : items) {
        out.push_back({item.source, item.raster ? item.raster->serial : 0, item.r,
                       item.raster ? item.raster->image.width() : 0,
                       item.raster ? item.raster->image.height() : 0, item.alpha});
    }
    return out;
}

Renderer::Renderer(PictureCache& cache) : m_cache(cache) {}

Renderer::~Renderer() {
    ++*m_resize;  // what is still queued is not made
    waitForWorkAhead();
}

void Renderer::waitForWorkAhead() {
    m_ahead.wait();
    for (std::future<void>& job : m_remakes) {
        job.wait();
    }
    m_remakes.clear();
}

Renderer::StandInKey Renderer::standInKey(const Raster& raster) {
    return {raster.key.document, raster.key.width, raster.key.height};
}

void Renderer::beginScale() {
    m_used.clear();
    m_stats.standIns = 0;
    if (!m_workAhead || m_mapping.scale == m_scale) {
        return;
    }
    if (m_scale > 0) {
        // Rasters of an unfinished resize stay stand-ins for pictures the last frame left out.
        for (auto& [key, raster] : m_lastUsed) {
            m_standIns.insert_or_assign(key, raster);
        }
        m_remaking.clear();
        ++*m_resize;  // remakes for a scale now gone are not made
    }
    m_scale = m_mapping.scale;
}

void Renderer::endScale() {
    m_standInsShown = m_stats.standIns > 0;
    if (!m_standInsShown) {
        m_standIns.clear();
    }
    m_lastUsed.swap(m_used);
    std::erase_if(m_remakes, [](const std::future<void>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

RasterPtr Renderer::standIn(const ShownPicture& shown, double scaleX, double scaleY) {
    if (RasterPtr ready = m_cache.find(*shown.picture, scaleX, scaleY)) {
        return ready;
    }
    SvgDocumentPtr doc = m_cache.document(*shown.picture);
    const Rect& bounds = shown.picture->symbol().bounds;
    auto it = doc ? m_standIns.find({doc->id(), bounds.width, bounds.height}) : m_standIns.end();
    if (it == m_standIns.end()) {
        return nullptr;  // a picture new to the frame is rasterised as ever
    }
    const Symbol* symbol = &shown.picture->symbol();
    if (m_remaking.emplace(symbol, scaleX, scaleY).second) {
        m_remakes.push_back(WorkerPool::pictures().submit(
            [cache = &m_cache, movie = shown.picture->movie(), symbol, scaleX, scaleY,
             resize = m_resize, now = m_resize->load()] {
                if (resize->load() == now) {
                    cache->raster(movie, *symbol, scaleX, scaleY);
                }
            }));
    }
    ++m_stats.standIns;
    return it->second;
}

void Renderer::beforeFrame(Player& player) {
    if (m_workAhead) {
        const ClipPtr root = player.mainRoot();
        m_cache.setResident(root ? root->movie() : nullptr, root ? root->currentFrame() : 0);
    }
}

void Renderer::afterFrame(Player& player) {
    if (m_workAhead) {
        m_cache.setOutputScale(m_mapping.scale);
        m_ahead.look(player, m_mapping.scale);
    }
}

void Renderer::render(Player& player, FrameBuffer& out) {
    beforeFrame(player);
    render(player.stage(), player.stageWidth(), player.stageHeight(), out);
    if (out.valid()) {
        afterFrame(player);
    }
}

FramePlan Renderer::plan(Player& player, int width, int height) {
    FramePlan plan;
    m_stats = {};
    if (width < 1 || height < 1) {
        return plan;
    }
    beforeFrame(player);
    const ShownOnStage shown =
        beginDrawing(player.stage(), player.stageWidth(), player.stageHeight(), width, height);
    plan.mapping = m_mapping;
    plan.cache = &m_cache;
    plan.stageCovered = shown.covered;
    for (size_t i = shown.first; i < shown.pictures.size(); ++i) {
        const ShownPicture& p = shown.pictures[i];
        if (std::optional<Placement> placed = placeShown(p)) {
            plan.items.push_back({std::move(placed->raster), placed->r, placed->alpha, p.picture});
            ++m_stats.picturesDrawn;
        }
    }
    endScale();
    afterFrame(player);
    ++m_frame;
    return plan;
}

Renderer::ShownOnStage Renderer::beginDrawing(const Container& stage, int stageWidth,
                                              int stageHeight, int width, int height) {
    m_mapping = StageMapping::fit(stageWidth, stageHeight, width, height);
    m_cache.purge();
    m_cache.beginFrame();
    beginScale();
    const StageMapping& m = m_mapping;
    Matrix base{m.scale, 0, 0, m.scale, static_cast<double>(m.left), static_cast<double>(m.top)};
    ShownOnStage shown;
    collectShown(stage, base, ColorTransform{}, 1.0, shown.pictures);
    rememberShown(stage, shown.pictures, width, height);
    // Whatever lies under the topmost opaque picture that covers the whole stage (a scene's
    // backdrop over the shell's) would only be painted over: it is left out.
    const auto cover = std::find_if(shown.pictures.rbegin(), shown.pictures.rend(),
                                    [this](const ShownPicture& p) { return coversStage(p); });
    shown.covered = cover != shown.pictures.rend();
    shown.first = shown.covered ? static_cast<size_t>(shown.pictures.rend() - cover - 1) : 0;
    m_stats.picturesCovered = static_cast<int>(shown.first);
    return shown;
}

void Renderer::rememberShown(const Container& stage, const std::vector<ShownPicture>& shown,
                             int width, int height) {
    m_lastShown.clear();
    for (const ShownPicture& p : shown) {
        m_lastShown.push_back({p.picture->weak_from_this(), p.m, p.color, p.alpha});
    }
    m_lastStage = &stage;
    m_lastWidth = width;
    m_lastHeight = height;
}

void Renderer::render(const Container& stage, int stageWidth, int stageHeight, FrameBuffer& out) {
    draw(stage, stageWidth, stageHeight, out, {}, nullptr);
}

std::vector<PixelBox> Renderer::renderChanged(Player& player, FrameBuffer& out, FrameDamage& damage,
                                              const std::vector<DrawItem>& overlays) {
    beforeFrame(player);
    std::vector<PixelBox> drawn =
        draw(player.stage(), player.stageWidth(), player.stageHeight(), out, overlays, &damage);
    if (out.valid()) {
        afterFrame(player);
    }
    return drawn;
}

std::vector<PixelBox> Renderer::draw(const Container& stage, int stageWidth, int stageHeight,
                                     FrameBuffer& out, const std::vector<DrawItem>& overlays,
                                     FrameDamage* damage) {
    m_stats = {};
    if (!out.valid()) {
        return {};
    }
    const ShownOnStage shown =
        beginDrawing(stage, stageWidth, stageHeight, out.width(), out.height());
    const StageMapping& m = m_mapping;
    std::vector<Placement> placed;
    for (size_t i = shown.first; i < shown.pictures.size(); ++i) {
        if (std::optional<Placement> p = placeShown(shown.pictures[i])) {
            placed.push_back(std::move(*p));
        }
    }
    for (const DrawItem& item : overlays) {
        if (item.raster && !item.raster->inked.empty()) {
            placed.push_back(overlayPlacement(item));
        }
    }
    const PixelBox stageBox{m.left, m.top, m.width, m.height};
    m_drawn = {{0, 0, out.width(), out.height()}};
    if (damage) {
        std::vector<DamageItem> items;
        items.reserve(placed.size());
        for (const Placement& p : placed) {
            items.push_back({p.source, p.raster->serial, p.r, p.raster->image.width(),
                             p.raster->image.height(), p.alpha});
        }
        m_drawn = damage->changed(out.width(), out.height(), stageBox, shown.covered, items);
    }

    if (!m_drawn.empty()) {
        paint(out, placed);
    }
    endScale();
    std::erase_if(m_recentTurns,
                  [this](const auto& turn) { return turn.second + kRecentFrames < m_frame; });
    ++m_frame;
    return std::exchange(m_drawn, {});
}

Renderer::Placement Renderer::overlayPlacement(const DrawItem& item) {
    Placement p{item.raster, item.r, item.alpha, false, false, item.source};
    constexpr double eps = 1e-6;
    p.scaledOnly = std::abs(p.r.b) < eps && std::abs(p.r.c) < eps && p.r.a > 0 && p.r.d > 0;
    p.copied = p.scaledOnly && std::abs(p.r.a - 1) < eps && std::abs(p.r.d - 1) < eps;
    return p;
}

void Renderer::paint(FrameBuffer& out, const std::vector<Placement>& placed) {
    const StageMapping& m = m_mapping;
    cairo_t* cr = cairo_create(out.surface());
    for (const PixelBox& r : m_drawn) {
        cairo_rectangle(cr, r.left, r.top, r.width, r.height);
    }
    cairo_clip(cr);
    // The bars now; the stage's background under the first thing drawn (see fillStage), so
    // that each pixel is written once before the pictures.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColor(cr, kBarColor);
    cairo_rectangle(cr, 0, 0, out.width(), m.top);
    cairo_rectangle(cr, 0, m.top + m.height, out.width(), out.height() - m.top - m.height);
    cairo_rectangle(cr, 0, m.top, m.left, m.height);
    cairo_rectangle(cr, m.left + m.width, m.top, out.width() - m.left - m.width, m.height);
    cairo_fill(cr);
    // What lies off the stage is not shown.
    cairo_rectangle(cr, m.left, m.top, m.width, m.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    m_stageFilled = false;
    m_cr = cr;
    m_target = &out;
    for (const Placement& p : placed) {
        drawPlaced(p);
    }
    fillStage();
    m_cr = nullptr;
    m_target = nullptr;
    cairo_destroy(cr);
}

bool Renderer::unchanged(Player& player, const FrameBuffer& out) {
    return out.valid() && unchanged(player, out.width(), out.height());
}

bool Renderer::unchanged(Player& player, int width, int height) {
    const Container& stage = player.stage();
    if (m_standInsShown || &stage != m_lastStage || width != m_lastWidth ||
        height != m_lastHeight) {
        return false;
    }
    const StageMapping m =
        StageMapping::fit(player.stageWidth(), player.stageHeight(), width, height);
    if (m.scale != m_mapping.scale || m.left != m_mapping.left || m.top != m_mapping.top) {
        return false;
    }
    Matrix base{m.scale, 0, 0, m.scale, static_cast<double>(m.left), static_cast<double>(m.top)};
    std::vector<ShownPicture> shown;
    collectShown(stage, base, ColorTransform{}, 1.0, shown);
    if (shown.size() != m_lastShown.size()) {
        return false;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownPicture& now = shown[i];
        const ShownLook& then = m_lastShown[i];
        // A picture gone and another made at its address does not pass for the same one.
        if (then.picture.lock().get() != now.picture || then.m != now.m ||
            then.color != now.color || then.alpha != now.alpha) {
            return false;
        }
    }
    return true;
}

// The stage's background goes under the first thing drawn, unless that covers it all.
void Renderer::fillStage() {
    if (m_stageFilled) {
        return;
    }
    m_stageFilled = true;
    cairo_t* cr = m_cr;
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColor(cr, kStageColor);
    cairo_paint(cr);  // the clip is the stage
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Renderer::blit(const FrameBuffer& image, int x, int y, double alpha, bool opaque,
                    const PixelBox& inked) {
    const StageMapping& m = m_mapping;
    const bool coversStage = x <= m.left && y <= m.top && x + image.width() >= m.left + m.width &&
                             y + image.height() >= m.top + m.height;
    if (opaque && alpha >= 1 && coversStage) {
        m_stageFilled = true;
    }
    fillStage();
    cairo_t* cr = m_cr;
    cairo_set_source_surface(cr, image.surface(), x, y);
    if (opaque && alpha >= 1) {
        // Nothing shows through an opaque picture: copy instead of blending.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, x, y, image.width(), image.height());
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return;
    }
    // Blending costs what it covers: a picture's empty margins are left out.
    cairo_rectangle(cr, x + inked.left, y + inked.top, inked.width, inked.height);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

void Renderer::resample(const FrameBuffer& image, const Matrix& r, double alpha) {
    // cairo's coordinates are fixed point; far beyond the output they would put the context
    // in an error state that stops all further drawing.
    constexpr double kFar = 1 << 22;
    cairo_matrix_t cm{r.a, r.b, r.c, r.d, r.tx, r.ty};
    cairo_matrix_t inverse = cm;
    if (std::abs(r.tx) > kFar || std::abs(r.ty) > kFar ||
        cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    ++m_stats.resampled;
    fillStage();
    cairo_t* cr = m_cr;
    cairo_save(cr);
    cairo_transform(cr, &cm);
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    // Beyond the raster is transparent, so its edges fade over a pixel: they are antialiased.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void Renderer::collectShown(const DisplayObject& object, const Matrix& parent,
                            const ColorTransform& parentColor, double parentAlpha,
                            std::vector<ShownPicture>& out) {
    if (!object.visible()) {
        return;
    }
    const double alpha = parentAlpha * object.alpha();
    if (!(alpha > 0)) {
        return;
    }
    const Matrix m = parent * object.localMatrix();
    // Per-channel affine colour transforms compose exactly, so a container's transform is
    // folded into each child's rather than applied to a drawn group.
    const ColorTransform color = parentColor.concat(object.colorTransform());
    if (const Container* container = object.asContainer()) {
        for (const DisplayObjectPtr& child : container->children()) {
            collectShown(*child, m, color, alpha, out);
        }
        return;
    }
    if (const auto* picture = dynamic_cast<const Picture*>(&object)) {
        out.push_back({picture, m, color, alpha});
    }
}

std::optional<Renderer::Placement> Renderer::place(const ShownPicture& shown) {
    const Matrix& m = shown.m;
    double alpha = shown.alpha;
    if (!finite(m)) {
        return std::nullopt;
    }
    const Rect& bounds = shown.picture->symbol().bounds;
    // The alpha multiplier (without an alpha offset) is a plain opacity: paint with it, so a
    // fade does not make a new raster per tick. Only the rest needs per-pixel work.
    ColorTransform pixels = shown.color;
    if (pixels.alphaOffset == 0) {
        alpha *= pixels.alphaMultiplier;
        pixels.alphaMultiplier = 1;
    }
    alpha = std::min(alpha, 1.0);
    if (!(alpha > 0)) {
        return std::nullopt;
    }
    // The picture's scale on the output along each of its axes, quantised relative to the
    // stage's own scale so that a picture at scale 1 is rasterised at exactly the output's.
    const double unit = m_mapping.scale;
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (sx < 1e-6 || sy < 1e-6) {
        return std::nullopt;
    }
    const double scaleX = unit * quantiseScale(sx / unit), scaleY = unit * quantiseScale(sy / unit);
    RasterPtr raster = m_standIns.empty() ? nullptr : standIn(shown, scaleX, scaleY);
    if (!raster) {
        raster = m_cache.raster(*shown.picture, scaleX, scaleY);
    }
    if (raster && m_workAhead) {
        m_used.insert_or_assign(standInKey(*raster), raster);
    }
    raster = m_cache.tinted(raster, pixels);
    if (!raster) {
        return std::nullopt;
    }
    // Raster pixels to output pixels.
    const Matrix r =
        m * Matrix{1 / raster->key.scaleX, 0, 0, 1 / raster->key.scaleY, bounds.x, bounds.y};
    constexpr double eps = 1e-6;
    Placement placed{std::move(raster), r, alpha, false, false};
    // Scaled (not turned, not mirrored) is what the resampler does fast.
    placed.scaledOnly = std::abs(r.b) < eps && std::abs(r.c) < eps && r.a > 0 && r.d > 0;
    // Landing on whole pixels: a plain copy, sharp, and the fastest path there is.
    placed.copied = placed.scaledOnly && std::abs(r.a - 1) < eps && std::abs(r.d - 1) < eps;
    return placed;
}

bool Renderer::coversStage(const ShownPicture& shown) {
    const StageMapping& s = m_mapping;
    // Cheap first: most pictures are far smaller than the stage.
    const Rect box = shown.m.map(shown.picture->symbol().bounds);
    if (box.x > s.left || box.y > s.top || box.x + box.width < s.left + s.width ||
        box.y + box.height < s.top + s.height) {
        return false;
    }
    std::optional<Placement> placed = place(shown);
    if (!placed || !placed->scaledOnly || !placed->raster->opaque || placed->alpha < 1) {
        return false;
    }
    const FrameBuffer& image = placed->raster->image;
    const Matrix& r = placed->r;
    if (placed->copied) {
        const long x = std::lround(r.tx), y = std::lround(r.ty);
        return x <= s.left && y <= s.top && x + image.width() >= s.left + s.width &&
               y + image.height() >= s.top + s.height;
    }
    // A resampled picture's edges fade over a pixel.
    return r.tx <= s.left - 1 && r.ty <= s.top - 1 &&
           r.tx + r.a * image.width() >= s.left + s.width + 1 &&
           r.ty + r.d * image.height() >= s.top + s.height + 1;
}

std::optional<Renderer::Placement> Renderer::placeShown(const ShownPicture& shown) {
    if (!finite(shown.m) || !overlaps(shown.m.map(shown.picture->symbol().bounds), m_mapping)) {
        ++m_stats.picturesCulled;
        return std::nullopt;
    }
    std::optional<Placement> placed = place(shown);
    if (!placed) {
        return std::nullopt;
    }
    if (placed->raster->inked.empty()) {
        // Nothing shows (an invisible button's look): drawn any way, it changes no pixel.
        ++m_stats.picturesBlank;
        return std::nullopt;
    }
    placed->source = shown.picture;
    return placed;
}

void Renderer::drawPlaced(const Placement& placed) {
    const RasterPtr& raster = placed.raster;
    const Matrix& r = placed.r;
    const double alpha = placed.alpha;
    m_cache.restorePixels(raster);  // a window's compositor may hold them as a texture only
    if (placed.copied) {
        blit(raster->image, static_cast<int>(std::lround(r.tx)),
             static_cast<int>(std::lround(r.ty)), alpha, raster->opaque, raster->inked);
    } else if (!placed.scaledOnly) {
        // Resampling through a turn or a mirror is slow; a picture that stays turned (or comes
        // back to a turn within a few frames) is resampled once into a cached image and copied
        // from then on.
        const double fx = std::floor(r.tx), fy = std::floor(r.ty);
        TurnKey key{raster->serial,
                    r.a,
                    r.b,
                    r.c,
                    r.d,
                    static_cast<int>(std::lround((r.tx - fx) * 8)),
                    static_cast<int>(std::lround((r.ty - fy) * 8))};
        auto [recent, fresh] = m_recentTurns.try_emplace(key, m_frame);
        const bool steady = !fresh;
        recent->second = m_frame;
        // Where frames follow one another, a worker makes it meanwhile.
        TurnedRasterPtr turned = m_cache.turned(raster, key, steady && !m_workAhead);
        if (!turned && steady && m_workAhead) {
            m_ahead.turn(raster, key);
        }
        if (turned) {
            blit(turned->image, static_cast<int>(fx) + turned->left,
                 static_cast<int>(fy) + turned->top, alpha, false,
                 {0, 0, turned->image.width(), turned->image.height()});
        } else {
            ++m_stats.resampled;
            fillStage();
            const StageMapping& s = m_mapping;
            const PixelBox stage{s.left, s.top, s.width, s.height};
            for (const PixelBox& drawn : m_drawn) {
                compositeAffine(*m_target, raster->image, r, alpha, stage,
                                intersection(drawn, stage));
            }
        }
    } else {
        resample(raster->image, r, alpha);  // scaled only: resampled fast enough each time
    }
    ++m_stats.picturesDrawn;
}

}  // namespace reel
