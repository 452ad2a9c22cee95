#pragma once

#include <vector>

#include "runtime/display/display_object.h"

namespace reel {

// A display object holding children, back to front.
class Container : public DisplayObject {
  public:
    Container* asContainer() override { return this; }

    // Adds on top (moving it here if it had another parent).
    void addChild(DisplayObjectPtr child);
    // Returns false when `child` is not a child of this container.
    bool removeChild(DisplayObject* child);
    void removeAllChildren();
    size_t numChildren() const { return m_children.size(); }
    const std::vector<DisplayObjectPtr>& children() const { return m_children; }

    // The topmost child placed under `name` (only direct children), or null.
    DisplayObject* childByName(std::string_view name) const;
    // Typed lookup: null when absent or of another kind.
    template <class T>
    T* child(std::string_view name) const {
        return dynamic_cast<T*>(childByName(name));
    }

    Rect localBounds() const override;
    HitResult hitTest(double localX, double localY) override;

  protected:
    // Timeline children keep the order of their placements; script-added children lie above.
    void insertTimelineChild(DisplayObjectPtr child, int placementIndex);
    static int placementIndexOf(const DisplayObject& o);
    void detach(size_t index);

  private:
    std::vector<DisplayObjectPtr> m_children;
};

// A tappable object with a hit area; its look is its children.
class Button : public Container {
  public:
    Button(std::shared_ptr<const struct LoadedMovie> movie, const Symbol* symbol);
    HitResult hitTest(double localX, double localY) override;
    Rect localBounds() const override;
    const Symbol& symbol() const { return *m_symbol; }

  private:
    friend class Player;
    std::shared_ptr<const LoadedMovie> m_movie;
    const Symbol* m_symbol;
};

}  // namespace reel
