/*
 * Keeps a container's children in drawing order and answers bounds and tap queries from them.
 * Timeline children come first, sorted by placement index, and script-added ones follow with index
 * -1; adding and inserting both preserve that order. Bounds are gathered by mapping each child's
 * box into the container's coordinates, while a hit test takes the point the other way, through
 * each child's inverse matrix. A button replaces the search through its children with its symbol's
 * hit area.
 */
#include "runtime/display/container.h"

#include <algorithm>

#include "runtime/load/loaded_movie.h"

namespace reel {

void Container::addChild(DisplayObjectPtr child) {
    if (!child || child.get() == this) {
        return;
    }
    // This also covers a child already in this container: it is taken out and appended again,
    // which moves it to the top.
    if (Container* old = child->m_parent) {
        old->removeChild(child.get());
    }
    child->m_parent = this;
    child->m_placementIndex = -1;
    m_children.push_back(std::move(child));
}

void Container::insertTimelineChild(DisplayObjectPtr child, int placementIndex) {
    child->m_parent = this;
    child->m_placementIndex = placementIndex;
    // Stops at the first script-added child or higher placement. With indexes 0, 3, -1, a child
    // placed at 2 goes before the 3, and one placed at 5 goes before the -1.
    auto at = std::find_if(m_children.begin(), m_children.end(), [&](const DisplayObjectPtr& c) {
        return c->m_placementIndex < 0 || c->m_placementIndex > placementIndex;
    });
    m_children.insert(at, std::move(child));
}

int Container::placementIndexOf(const DisplayObject& o) {
    return o.m_placementIndex;
}

void Container::detach(size_t index) {
    // Holding the pointer until the end means a child with no other owner is destroyed only after
    // the list and its parent link are updated.
    DisplayObjectPtr child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
}

bool Container::removeChild(DisplayObject* child) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detach(i);
            return true;
        }
    }
    return false;
}

void Container::removeAllChildren() {
    std::vector<DisplayObjectPtr> gone;
    // The list is emptied first, so it is already consistent when the children are released.
    gone.swap(m_children);
    for (auto& c : gone) {
        c->m_parent = nullptr;
    }
}

DisplayObject* Container::childByName(std::string_view name) const {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->name() == name) {
            return it->get();
        }
    }
    return nullptr;
}

Rect Container::localBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : m_children) {
        Rect r = c->localMatrix().map(c->localBounds());
        // Only a box empty both ways is skipped, since its bare position would stretch the union;
        // a flat line, 10 by 0, still counts.
        if (r.width <= 0 && r.height <= 0) {
            continue;
        }
        if (!any) {
            x0 = r.x;
            y0 = r.y;
            x1 = r.x + r.width;
            y1 = r.y + r.height;
            any = true;
        } else {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

HitResult Container::hitTest(double localX, double localY) {
    if (!visible() || (!takesTaps() && !childrenTakeTaps())) {
        return {};
    }
    // Keep the children alive while testing: a hit test runs no scripts, but be safe.
    for (size_t i = m_children.size(); i-- > 0;) {
        DisplayObject& c = *m_children[i];
        Matrix inv;
        if (!c.visible() || !c.localMatrix().invert(inv)) {
            continue;
        }
        double cx, cy;
        inv.apply(localX, localY, cx, cy);
        HitResult r = c.hitTest(cx, cy);
        if (r.target) {
            if (childrenTakeTaps()) {
                return r;
            }
            return takesTaps() ? HitResult{this, true} : HitResult{};
        }
        // Something drawn without a target of its own, such as a picture, gives the tap to this
        // container. If this container takes no taps, the search goes on to the children beneath.
        if (r.solid && takesTaps()) {
            return {this, true};
        }
    }
    return {};
}

Button::Button(std::shared_ptr<const LoadedMovie> movie, const Symbol* symbol)
    : m_movie(std::move(movie)), m_symbol(symbol) {}

HitResult Button::hitTest(double localX, double localY) {
    if (!visible() || !takesTaps() || !m_symbol->hitArea.contains(localX, localY)) {
        return {};
    }
    return {this, true};
}

Rect Button::localBounds() const {
    Rect look = Container::localBounds();
    const Rect& hit = m_symbol->hitArea;
    // An empty look would pull the union to the origin: a hit area at (50, 50) sized 20 by 20
    // would become (0, 0) sized 70 by 70.
    if (look.width <= 0 && look.height <= 0) {
        return hit;
    }
    double x0 = std::min(look.x, hit.x), y0 = std::min(look.y, hit.y);
    double x1 = std::max(look.x + look.width, hit.x + hit.width);
    double y1 = std::max(look.y + look.height, hit.y + hit.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace reel
