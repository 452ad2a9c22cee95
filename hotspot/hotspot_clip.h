#pragma once

// The hotspot engine: the main clip of a hotspot scene. It plays its introduction, stops on the
// set-up frame of its configuration row and makes the row's hotspots tappable. A tap plays the
// hotspot's clip; the hotspot's group decides which other clips are cut short or silenced, which
// buttons hide, and what the hook on the clip's last frame restores.
//
// The handler and the state keep the names the hotspot scenes' content and its authors use for
// them (`clickFunc`, `aBtnArr`, `btnVersion`, ...), odd as some are, so that the code and the
// movies can be read side by side.

#include <memory>
#include <string>
#include <vector>

#include "hotspot/hotspot_config.h"
#include "runtime/display/clip.h"

namespace kidney {

class HotspotMainClip : public reel::Clip {
  public:
    explicit HotspotMainClip(HotspotSceneConfig config);

    const HotspotSceneConfig& config() const { return m_config; }

    // The set-up frame's script.
    void setUp();
    // Registers clickFunc on every button of the five lists, bound to the list's group tag.
    void setListeners();
    // Fills mcArr in the clip order, once.
    void setMcArray();
    // The tap handler of every hotspot button; `btnVersion` is the tag of the button's group.
    void clickFunc(const reel::TapEvent& e, const std::string& btnVersion);
    void showHideButtons(bool show);
    // Mute: silence the inner `lyd` of every hotspot clip but `clip`, and give `clip` full
    // volume. Unmute (`clip` unused): give every hotspot clip itself full volume.
    void muteUnmute(bool mute, reel::Clip* clip);

    // End-of-clip hooks; `own` is the button of the clip the hook was attached to.
    void aEnd();
    void bEnd();
    void cEnd(reel::DisplayObject* own);
    void dEnd(reel::DisplayObject* own);
    void eEnd(reel::DisplayObject* own);
    // Clears abIsNotPlaying when an A or B button is hidden, that is while an A or B clip plays.
    void check();

    // Engine state. The lists hold children of this clip (null where the movie placed nothing
    // under a configured name); the clip stays on its set-up frame, so they stay its children.
    std::vector<reel::DisplayObjectPtr> aBtnArr, bBtnArr, cBtnArr, dBtnArr, eBtnArr;
    std::vector<reel::ClipPtr> mcArr;
    std::vector<reel::DisplayObjectPtr> glowArr;
    bool mcInstantiated = false;
    bool abIsNotPlaying = true;

  protected:
    void onCreate() override;
    // Step 2 of set-up, after the stop and before the lists: controls of a scene's own.
    virtual void setUpOwnControls() {}

    void trace(const std::string& line);

  private:
    std::vector<reel::DisplayObjectPtr>& buttonList(HotspotGroup group);
    // The flat position of the button at `index` of `group`'s list.
    size_t positionOf(HotspotGroup group, size_t index) const;
    void attachHook(reel::Clip& clip, HotspotGroup group, const reel::DisplayObjectPtr& own);
    void cutShortPlaying(bool stopSoundsFirst);

    HotspotSceneConfig m_config;
};

}  // namespace kidney
