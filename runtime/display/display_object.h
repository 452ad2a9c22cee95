#pragma once

// The display list: reference-counted objects. A parent owns its children; every other
// reference (scripts, handler lists, load slots) is a shared_ptr held by whoever needs the object
// to stay valid, so a removed object stays valid and inert while referenced.

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/handler_list.h"
#include "runtime/movie/color_transform.h"
#include "runtime/movie/matrix.h"
#include "runtime/movie/movie.h"

namespace reel {

class Container;
class Clip;
class Player;
class DisplayObject;

struct TapEvent {
    DisplayObject* target = nullptr;         // the object hit testing gave the tap to
    DisplayObject* currentTarget = nullptr;  // the object whose handler runs
    double stageX = 0;
    double stageY = 0;
};

struct Event {
    std::string name;
    DisplayObject* target = nullptr;
};

// What hit testing found under a point.
struct HitResult {
    DisplayObject* target = nullptr;  // the object that takes the tap, if any
    bool solid = false;               // something drawn is there, whoever takes it
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    static size_t liveCount();

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // The container holding this object; null once removed. Not owning.
    Container* parent() const { return m_parent; }
    bool onStage() const;
    // The player this object was made by (null for objects made outside a player).
    Player* player() const { return m_player; }

    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double rotation() const { return m_rotation; }
    double alpha() const { return m_alpha; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    void setScale(double sx, double sy);
    void setRotation(double degrees);
    void setAlpha(double alpha);

    const ColorTransform& colorTransform() const { return m_color; }
    void setColorTransform(const ColorTransform& color) { m_color = color; }

    // Whether the object itself takes taps, and (containers) whether its children do.
    bool takesTaps() const { return m_takesTaps; }
    void setTakesTaps(bool takes) { m_takesTaps = takes; }
    bool childrenTakeTaps() const { return m_childrenTakeTaps; }
    void setChildrenTakeTaps(bool take) { m_childrenTakeTaps = take; }

    Matrix localMatrix() const;
    Matrix stageMatrix() const;
    // Bounds of what the object draws, in its own coordinates (empty when nothing).
    virtual Rect localBounds() const { return {}; }
    Rect stageBounds() const;

    // Hit testing at a point in this object's own coordinates.
    virtual HitResult hitTest(double localX, double localY);

    virtual Container* asContainer() { return nullptr; }
    virtual Clip* asClip() { return nullptr; }
    const Container* asContainer() const { return const_cast<DisplayObject*>(this)->asContainer(); }
    const Clip* asClip() const { return const_cast<DisplayObject*>(this)->asClip(); }

    // Taps: delivered to the target and bubbled to its ancestors.
    template <class T>
    void addTapHandler(T* owner, void (T::*method)(const TapEvent&)) {
        m_taps.add(HandlerKey::make(owner, method), OwnerGuard::of(owner),
                   [owner, method](const TapEvent& e) { (owner->*method)(e); });
    }
    template <class T>
    void addTapHandler(T* owner, void (T::*method)(const TapEvent&, const std::string&),
                       std::string bound) {
        HandlerKey key = HandlerKey::make(owner, method, bound);
        m_taps.add(std::move(key), OwnerGuard::of(owner),
                   [owner, method, bound](const TapEvent& e) { (owner->*method)(e, bound); });
    }
    template <class T>
    void removeTapHandler(T* owner, void (T::*method)(const TapEvent&)) {
        m_taps.remove(HandlerKey::make(owner, method));
    }
    template <class T>
    void removeTapHandler(T* owner, void (T::*method)(const TapEvent&, const std::string&),
                          const std::string& bound) {
        m_taps.remove(HandlerKey::make(owner, method, bound));
    }
    size_t tapHandlerCount() const { return m_taps.size(); }
    void deliverTap(TapEvent& event);

    // Named events without payload, delivered only to listeners on this very object.
    template <class T>
    void addEventListener(const std::string& name, T* owner, void (T::*method)(const Event&)) {
        m_events.add(HandlerKey::make(owner, method, name), OwnerGuard::of(owner),
                     [owner, method, name](const Event& e) {
                         if (e.name == name) {
                             (owner->*method)(e);
                         }
                     });
    }
    template <class T>
    void removeEventListener(const std::string& name, T* owner, void (T::*method)(const Event&)) {
        m_events.remove(HandlerKey::make(owner, method, name));
    }
    void dispatchEvent(const std::string& name);

  protected:
    friend class Container;
    friend class Player;
    // The timeline may move the object until a script does.
    bool m_scriptMoved = false;
    Player* m_player = nullptr;
    int m_placementIndex = -1;
    bool m_isStage = false;  // the timeline placement that made it; -1 if a script added it

  private:
    std::string m_name;
    Container* m_parent = nullptr;
    bool m_visible = true;
    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
    ColorTransform m_color;
    bool m_takesTaps = true;
    bool m_childrenTakeTaps = true;
    HandlerList<const TapEvent&> m_taps;
    HandlerList<const Event&> m_events;

    friend class Clip;
    void applyKeyframe(const Keyframe& k);
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// An SVG picture symbol placed on a timeline.
class Picture : public DisplayObject {
  public:
    Picture(std::shared_ptr<const struct LoadedMovie> movie, const Symbol* symbol);
    Rect localBounds() const override { return m_symbol->bounds; }
    HitResult hitTest(double localX, double localY) override;
    const Symbol& symbol() const { return *m_symbol; }
    const std::shared_ptr<const LoadedMovie>& movie() const { return m_movie; }

  private:
    std::shared_ptr<const LoadedMovie> m_movie;  // keeps the symbol alive
    const Symbol* m_symbol;
};

}  // namespace reel
