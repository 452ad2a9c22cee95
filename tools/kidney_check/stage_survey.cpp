#include "tools/kidney_check/stage_survey.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "runtime/display/container.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/render/picture_cache.h"
#include "tools/kidney_check/stage_notes.h"

namespace kidney::check {

namespace {

// Below this opacity a picture is taken as not drawn.
constexpr double kInvisible = 0.02;

// A plain search of the asset's source, so an element such as textPath counts too. A missing or
// null asset counts as having no text.
bool hasText(const reel::Picture& picture) {
    const auto& assets = picture.movie()->def->assets;
    const auto it = assets.find(picture.symbol().asset);
    return it != assets.end() && it->second && it->second->find("<text") != std::string::npos;
}

// An unnamed object adds no part: "a" and "b" give "a.b", while "a" and "" stay "a".
std::string joined(const std::string& path, const std::string& name) {
    if (name.empty()) {
        return path;
    }
    return path.empty() ? name : path + "." + name;
}

class Survey {
  public:
    Survey(reel::Player& player, const reel::DisplayObject* scene, bool targets)
        : m_player(player), m_scene(scene), m_shell(player.mainRoot().get()), m_targets(targets) {}

    void walk(const reel::DisplayObject& o, const reel::Matrix& parent,
              const reel::ColorTransform& parentColor, double parentAlpha, std::string path,
              bool inScene) {
        if (!o.visible()) {
            return;
        }
        const double alpha = parentAlpha * o.alpha();
        const reel::ColorTransform color = parentColor.concat(o.colorTransform());
        const double opacity = alpha * std::clamp(color.alphaMultiplier, 0.0, 1.0);
        if (!(alpha > 0)) {
            return;
        }
        const reel::Matrix m = parent * o.localMatrix();
        if (&o == m_scene || &o == m_shell) {
            // Names start at the movie's root timeline.
            inScene = &o == m_scene;
            path.clear();
        } else {
            path = joined(path, o.name());
        }
        const auto* button = dynamic_cast<const reel::Button*>(&o);
        if (m_targets && (o.tapHandlerCount() > 0 || button)) {
            // A button's size is its hit area; anything else's is what it draws.
            const reel::Rect b = m.map(button ? button->symbol().hitArea : o.localBounds());
            if (b.width > 0 && b.height > 0 && reel::tapPoint(m_player, o)) {
                out.targets.push_back({&o, b, path.empty() ? "root" : path, inScene});
            }
        }
        if (const auto* picture = dynamic_cast<const reel::Picture*>(&o)) {
            if (opacity > kInvisible) {
                out.pictures.push_back({picture, picture->shared_from_this(), m, opacity,
                                        m.map(picture->symbol().bounds),
                                        joined(path, picture->symbol().id), hasText(*picture),
                                        inScene, &stageNotes(*picture)});
            }
            return;
        }
        if (const reel::Container* c = o.asContainer()) {
            for (const reel::DisplayObjectPtr& child : c->children()) {
                walk(*child, m, color, alpha, path, inScene);
            }
        }
    }

    StageSurvey out;

  private:
    reel::Player& m_player;
    const reel::DisplayObject* m_scene;
    const reel::DisplayObject* m_shell;
    bool m_targets;
};

// Sample points of `area` on a grid of about `step` units, cell centres.
template <class F>
bool anyPoint(const reel::Rect& area, double step, F&& test) {
    // Rounding up keeps the spacing at or below `step`, and a narrow area still gets one sample. A
    // width of 10 with step 3 gives 4 columns, at 1.25, 3.75, 6.25 and 8.75.
    const int nx = std::max(1, static_cast<int>(std::ceil(area.width / step)));
    const int ny = std::max(1, static_cast<int>(std::ceil(area.height / step)));
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            if (test(area.x + area.width * (i + 0.5) / nx, area.y + area.height * (j + 0.5) / ny)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool visibleAt(const ShownPicture& shown, double x, double y, double minAlpha) {
    // A cache of its own: the check's rasters leave the app's cache and its figures alone.
    static reel::PictureCache cache;
    const reel::Rect& b = shown.picture->symbol().bounds;
    if (!b.contains(x, y)) {
        return false;
    }
    const reel::RasterPtr raster = cache.raster(*shown.picture, 1, 1);
    if (!raster || !raster->image.valid()) {
        return false;
    }
    // The offset from the bounds' corner times the raster's own scale: with b.x at -20 and a scale
    // of 2, x = -5 falls in column 30.
    const int i = static_cast<int>((x - b.x) * raster->key.scaleX);
    const int j = static_cast<int>((y - b.y) * raster->key.scaleY);
    const reel::FrameBuffer& image = raster->image;
    if (i < 0 || j < 0 || i >= image.width() || j >= image.height()) {
        return false;
    }
    // The stride is in bytes, the words are 4 bytes wide. Alpha is the top byte: 102 at opacity
    // 0.5 gives 0.4 * 0.5 = 0.2, which passes kVisibleAlpha but not kSolidAlpha.
    const uint32_t pixel = image.words()[static_cast<size_t>(j) * (image.stride() / 4) + i];
    return (pixel >> 24) / 255.0 * shown.opacity >= minAlpha;
}

StageSurvey surveyStage(reel::Player& player, const reel::DisplayObject* scene, bool targets) {
    Survey survey(player, scene, targets);
    survey.walk(player.stage(), reel::Matrix{}, reel::ColorTransform{}, 1.0, "", false);
    return std::move(survey.out);
}

reel::Rect intersection(const reel::Rect& a, const reel::Rect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width);
    const double y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get a size of zero, not a negative one: 0 to 10 and 15 to 20
    // give x 15, width 0.
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

bool drawsIn(const ShownPicture& picture, const reel::Rect& area, double step) {
    const reel::Rect within = intersection(area, picture.bounds);
    reel::Matrix toPicture;
    if (within.width <= 0 || within.height <= 0 || !picture.toStage.invert(toPicture)) {
        return false;
    }
    return anyPoint(within, step, [&](double x, double y) {
        double px = 0, py = 0;
        toPicture.apply(x, y, px, py);
        return visibleAt(picture, px, py);
    });
}

bool bothDrawIn(const ShownPicture& a, const ShownPicture& b, const reel::Rect& area, double step,
                double solid, double minAlpha) {
    const reel::Rect within = intersection(intersection(area, a.bounds), b.bounds);
    reel::Matrix toA, toB;
    if (within.width <= 0 || within.height <= 0 || !a.toStage.invert(toA) ||
        !b.toStage.invert(toB)) {
        return false;
    }
    auto both = [&](double x, double y) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        toA.apply(x, y, ax, ay);
        toB.apply(x, y, bx, by);
        return visibleAt(a, ax, ay, minAlpha) && visibleAt(b, bx, by, minAlpha);
    };
    return anyPoint(within, step, [&](double x, double y) {
        // A zero `solid` must leave here, since the loops below would step by 0 and never end.
        if (solid <= 0) {
            return both(x, y);
        }
        // The sample is the square's top left corner, and nine points stand for the whole square:
        // a `solid` of 4 tests offsets 0, 2 and 4 each way.
        for (double dy = 0; dy <= solid; dy += solid / 2) {
            for (double dx = 0; dx <= solid; dx += solid / 2) {
                if (!both(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    });
}

bool bothHitIn(const reel::DisplayObject& a, const reel::DisplayObject& b, const reel::Rect& area,
               double step) {
    reel::Matrix toA, toB;
    // These are the matrices at the time of the call, not those of an earlier survey.
    if (!a.stageMatrix().invert(toA) || !b.stageMatrix().invert(toB)) {
        return false;
    }
    auto hits = [](const reel::DisplayObject& o, const reel::Matrix& to, double x, double y) {
        double lx = 0, ly = 0;
        to.apply(x, y, lx, ly);
        return const_cast<reel::DisplayObject&>(o).hitTest(lx, ly).target != nullptr;
    };
    return anyPoint(area, step,
                    [&](double x, double y) { return hits(a, toA, x, y) && hits(b, toB, x, y); });
}

}  // namespace kidney::check
