#pragma once

// The main clip of the night-machine scene: the hotspot engine plus two controls of the scene's
// own, a lamp switch and a snoring toggle. Their buttons and clips stand outside the engine's
// lists, so the engine never hides, mutes or cuts them short.

#include "hotspot/hotspot_clip.h"

namespace kidney {

class NightMachineClip : public HotspotMainClip {
  public:
    explicit NightMachineClip(HotspotSceneConfig config) : HotspotMainClip(std::move(config)) {}

    // Lamp on (`knap_on`) and off (`knap_off`).
    void klik2(const reel::TapEvent& e);
    void klik3(const reel::TapEvent& e);
    // Snoring: the first clip (`fimme_knap1`), the second clip (`fimme_knap2`).
    void fimmeSnork1(const reel::TapEvent& e);
    void fimmeSnork2(const reel::TapEvent& e);

  protected:
    void setUpOwnControls() override;

  private:
    void show(const char* name, bool shown);
    reel::Clip* clipNamed(const char* name);
};

}  // namespace kidney
