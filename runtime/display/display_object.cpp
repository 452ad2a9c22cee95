/*
 * Holds what every display object shares: its place in the parent chain, its transform, and its
 * tap and event handlers. Script setters and timeline keyframes write the same fields, but only
 * the setters mark the object as moved by a script. Stage coordinates and stage membership are
 * worked out by climbing the parents at each call, so nothing needs updating when an object moves
 * to another parent.
 */
#include "runtime/display/display_object.h"

#include <atomic>
#include <vector>

#include "runtime/core/player.h"
#include "runtime/display/container.h"
#include "runtime/load/loaded_movie.h"

namespace reel {

namespace {
std::atomic<size_t> g_liveObjects{0};
}

DisplayObject::DisplayObject() {
    ++g_liveObjects;
}
DisplayObject::~DisplayObject() {
    --g_liveObjects;
}
size_t DisplayObject::liveCount() {
    return g_liveObjects.load();
}

bool DisplayObject::onStage() const {
    // A removed subtree ends at its own topmost object, which is not the stage, so everything in
    // it reports false.
    const DisplayObject* o = this;
    while (o->m_parent) {
        o = o->m_parent;
    }
    return o->m_isStage;
}

void DisplayObject::setX(double x) {
    m_x = x;
    m_scriptMoved = true;
}
void DisplayObject::setY(double y) {
    m_y = y;
    m_scriptMoved = true;
}
void DisplayObject::setPosition(double x, double y) {
    m_x = x;
    m_y = y;
    m_scriptMoved = true;
}
void DisplayObject::setScale(double sx, double sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    m_scriptMoved = true;
}
void DisplayObject::setRotation(double degrees) {
    m_rotation = degrees;
    m_scriptMoved = true;
}
void DisplayObject::setAlpha(double alpha) {
    m_alpha = alpha;
    m_scriptMoved = true;
}

// Leaves m_scriptMoved alone; setting it here would make the timeline's own first keyframe look
// like a script's move.
void DisplayObject::applyKeyframe(const Keyframe& k) {
    m_x = k.x;
    m_y = k.y;
    m_scaleX = k.scaleX;
    m_scaleY = k.scaleY;
    m_rotation = k.rotation;
    m_alpha = k.alpha;
}

Matrix DisplayObject::localMatrix() const {
    return Matrix::compose(m_x, m_y, m_scaleX, m_scaleY, m_rotation);
}

Matrix DisplayObject::stageMatrix() const {
    Matrix m = localMatrix();
    for (const Container* p = m_parent; p; p = p->parent()) {
        // The parent goes on the left, so a point passes through the innermost matrix first.
        m = p->localMatrix() * m;
    }
    return m;
}

Rect DisplayObject::stageBounds() const {
    return stageMatrix().map(localBounds());
}

HitResult DisplayObject::hitTest(double, double) {
    return {};
}

void DisplayObject::deliverTap(TapEvent& event) {
    // Only currentTarget changes, so one event can be passed from object to object while target
    // stays the same.
    event.currentTarget = this;
    m_taps.call(event);
}

void DisplayObject::dispatchEvent(const std::string& name) {
    // A listener may drop the last other reference to this object. The object must already be
    // owned by a shared_ptr, or shared_from_this() throws.
    auto keepAlive = shared_from_this();
    Event event{name, this};
    m_events.call(event);
}

Picture::Picture(std::shared_ptr<const LoadedMovie> movie, const Symbol* symbol)
    : m_movie(std::move(movie)), m_symbol(symbol) {}

HitResult Picture::hitTest(double localX, double localY) {
    // A picture set not to take taps lets them through to what lies under it.
    if (!visible() || !takesTaps() || !m_symbol->bounds.contains(localX, localY)) {
        return {};
    }
    // Transparent parts of a picture take no taps, so a tap lands on what is drawn.
    const Player* player = this->player();
    // Asked only after the cheaper bounds check; without a player or this hook, the bounds alone
    // decide.
    if (player && player->options().pictureOpaqueAt &&
        !player->options().pictureOpaqueAt(*this, localX, localY)) {
        return {};
    }
    // A picture reports itself as solid but never as the target, so the container holding it can
    // take the tap.
    return {nullptr, true};
}

}  // namespace reel
