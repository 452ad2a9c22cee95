#pragma once

// The colouring page: the main clip of scene renografi_farve. A tap on a swatch makes its colour
// the current colour and shows it on the brush tip; a tap on a paintable object paints it; the
// restart button plays the wiper, at whose last frame every object turns white again.

#include <vector>

#include "runtime/display/clip.h"
#include "runtime/movie/color_transform.h"

namespace kidney {

class farve1_1 : public reel::Clip {
  public:
    // The paintable objects, in list order.
    static const std::vector<const char*>& objectNames();
    static constexpr int kSwatches = 24;

    void setUp();
    void objectClick(const reel::TapEvent& event);
    void colorClick(const reel::TapEvent& event);
    void restartFunc(const reel::TapEvent& event);
    void makeWhite();

  protected:
    void onCreate() override;

  private:
    // One flat colour; objects and the brush tip get copies of it.
    reel::ColorTransform m_currentColor;
    std::vector<reel::DisplayObjectPtr> m_objectArr;
    std::vector<reel::DisplayObjectPtr> m_btnArr;
};

// The wiper: rests on frame 1, hides the page's restart button on frame 3 and shows it again on
// frame 80. The page attaches its own hook to the last frame.
class visker_41 : public reel::Clip {
  public:
    static constexpr int kHideFrame = 3;
    static constexpr int kShowFrame = 80;

  protected:
    void onCreate() override;

  private:
    void rest();
    void hideRestart();
    void showRestart();
    void setRestartVisible(bool visible);
};

}  // namespace kidney
