/*
 * Draws the areas that respond to taps over a frame, each tinted, outlined and labelled with its
 * name. drawTapAreas prepares one cairo context, walk descends the display tree from the stage
 * with it, and drawArea takes an object's local rectangle through stage coordinates to output
 * pixels. The clip and font set before the walk hold for every area.
 */
#include "runtime/render/tap_overlay.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <string>

#include "runtime/display/container.h"

namespace reel {

namespace {

struct Corner {
    double x, y;
};

// Shown, and reachable by a tap: every ancestor shown and letting its children take taps.
bool reachable(const DisplayObject& o) {
    if (!o.visible() || !o.takesTaps()) {
        return false;
    }
    // An ancestor's own takesTaps is not asked: a container that takes no taps itself may still
    // pass them to its children.
    for (const Container* p = o.parent(); p; p = p->parent()) {
        if (!p->visible() || !p->childrenTakeTaps()) {
            return false;
        }
    }
    return true;
}

void drawArea(cairo_t* cr, const DisplayObject& o, const StageMapping& mapping) {
    const auto* button = dynamic_cast<const Button*>(&o);
    // A button is marked by its symbol's hit area instead of its bounds.
    Rect r = button ? button->symbol().hitArea : o.localBounds();
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    Matrix m = o.stageMatrix();
    std::array<Corner, 4> corners{};
    const std::array<Corner, 4> local{
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
    // All four corners are mapped, since a rotated or skewed rectangle is no longer upright. They
    // run round the edge, so the outline does not cross itself.
    for (size_t i = 0; i < 4; ++i) {
        double sx = 0, sy = 0;
        m.apply(local[i].x, local[i].y, sx, sy);
        StagePoint p = mapping.toOutput(sx, sy);
        corners[i] = {p.x, p.y};
    }
    cairo_move_to(cr, corners[0].x, corners[0].y);
    for (size_t i = 1; i < 4; ++i) {
        cairo_line_to(cr, corners[i].x, corners[i].y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0, 0.8, 0.15);
    // Keeps the path, which the stroke below needs.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0, 0.8, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // The name on a dark label at the area's top left corner.
    const std::string name = o.name().empty() ? "(unnamed)" : o.name();
    // After a rotation corner 0 may not be the top left. Corners (10,0), (20,10), (10,20), (0,10)
    // put the label at (0,0), outside the diamond.
    double left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    double top = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    cairo_text_extents_t text;
    cairo_text_extents(cr, name.c_str(), &text);
    cairo_set_source_rgba(cr, 0.1, 0, 0.1, 0.8);
    cairo_rectangle(cr, left, top, text.x_advance + 6, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, left + 3, top + 12);
    cairo_show_text(cr, name.c_str());
}

void walk(cairo_t* cr, const DisplayObject& o, const StageMapping& mapping) {
    if (!o.visible()) {
        return;
    }
    // An object that fails this test still has its children visited, as they may have handlers of
    // their own. Children are drawn after their parent, so over it.
    if (o.tapHandlerCount() > 0 && reachable(o)) {
        drawArea(cr, o, mapping);
    }
    if (const Container* c = o.asContainer()) {
        for (const DisplayObjectPtr& child : c->children()) {
            walk(cr, *child, mapping);
        }
    }
}

}  // namespace

void drawTapAreas(const Container& stage, FrameBuffer& frame, const StageMapping& mapping) {
    if (!frame.valid()) {
        return;
    }
    cairo_surface_flush(frame.surface());
    cairo_t* cr = cairo_create(frame.surface());
    cairo_rectangle(cr, mapping.left, mapping.top, mapping.width, mapping.height);
    cairo_clip(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    walk(cr, stage, mapping);
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface());
    cairo_surface_mark_dirty(frame.surface());
}

}  // namespace reel
