#pragma once

// The intensive-care visit: the main clip of scene intensivafd1. After its introduction it stops
// on frame 369, the room chooser; a first tap on a room button selects it and plays the room's
// sound, a tap on the selected button plays the room's clip.

#include <string>
#include <vector>

#include "runtime/core/sound.h"
#include "runtime/display/clip.h"
#include "runtime/movie/color_transform.h"

namespace kidney {

class film_besog_intensiv_1 : public reel::Clip {
  public:
    static constexpr int kChooserFrame = 369;
    // Where a room clip shows its subject from.
    static constexpr int kRoomClipStart = 5;
    // How far right of the selected button the play arrow stands, in the main clip's units.
    static constexpr double kArrowShift = 70;

    void setUp();
    void klik1(const reel::TapEvent& event);
    void klik2(const reel::TapEvent& event);
    void klik3(const reel::TapEvent& event);
    void klik4(const reel::TapEvent& event);

  protected:
    void onCreate() override;

  private:
    void klik(size_t index, const reel::TapEvent& event);
    bool anyRoomClipPlaying() const;
    void moveArrowBeside(reel::DisplayObject& arrow, const reel::DisplayObject& button);

    // The room buttons knap1 to knap4 and their room sounds, matched by position.
    std::vector<reel::DisplayObjectPtr> m_myBtnArray;
    std::vector<reel::SoundPtr> m_mySoundArray;
    // Instance name of the selected button; empty matches no button.
    std::string m_myBtnString;
    reel::ColorTransform m_c;  // selected tint
    reel::ColorTransform m_d;  // plain tint
};

}  // namespace kidney
