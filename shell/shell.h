#pragma once

// The shell movie's root timeline ("shell::Shell"): four frames, one screen each. Frame 1 starts
// the app (shell_startup.cpp), frame 2 is the title screen (shell_title.cpp), frame 3 the topic
// menu (shell_menu.cpp), frame 4 the scene player (shell_player.cpp).
//
// The state keeps the names the shell's content and its authors use for it (`myBtnArray`,
// `_urlString`, ...); it is public so that tests and tools can read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/load_slot.h"
#include "runtime/core/sound.h"
#include "runtime/display/clip.h"
#include "runtime/movie/color_transform.h"
#include "runtime/render/raster_ahead.h"

namespace reel {
class AppRuntime;
}

namespace kidney {

class Shell : public reel::Clip {
  public:
    static constexpr int kStartFrame = 1;
    static constexpr int kTitleFrame = 2;
    static constexpr int kMenuFrame = 3;
    static constexpr int kPlayerFrame = 4;

    // `app` outlives the shell: it is the platform the player runs on.
    explicit Shell(reel::AppRuntime& app) : m_app(app) {}

    // The pictures of the title screen as it is first drawn, from the shell movie `shell`:
    // what a window rasterises before its first frame.
    static std::vector<reel::PictureAhead> titlePictures(const reel::LoadedMoviePtr& shell);

    // Start-up and lifecycle.
    void handleActivate();
    void handleDeactivate();
    void handleKeys(int keyCode);
    void loading();

    // Title screen.
    void playScene2(const reel::TapEvent& event);
    void playScene3(const reel::TapEvent& event);
    void playScene4(const reel::TapEvent& event);
    void killContent(const reel::TapEvent& event);
    void closeIntroGx();
    void startGame(const reel::TapEvent& event);

    // Topic menu.
    void setBtnListener();
    void removeBtnListner();
    void btnClick(const reel::TapEvent& event);
    void infoFunc(const reel::TapEvent& event);

    // Scene player.
    void evaluateClick();
    void evaluateClick2();
    void completeF();
    void completeF2();
    void stepLoadFailed();
    void openNewScene();
    void openNewScene2();
    void closeFunction();
    void closeFunction2();
    void removeListeners();
    void endRight();
    void endRight(const reel::TapEvent& event);
    void endRight(const reel::Event& event);
    void endLeft();
    void endLeft(const reel::TapEvent& event);
    void endFinish(const reel::Event& event);
    void endClick();
    void endClick(const reel::TapEvent& event);
    void endClick(const reel::Event& event);
    void showRightArrow(const reel::Event& event);
    void showLeftArrow(const reel::Event& event);
    void hideRightArrow(const reel::Event& event);
    void hideLeftArrow(const reel::Event& event);

    // The slot-1 and slot-2 scenes: the root timelines the two slots last delivered.
    const reel::ClipPtr& slotScene(int slot) const { return slot == 1 ? m_scene1 : m_scene2; }
    // Whether `scene` is a scene root that a step has stopped: it holds still for good.
    bool frozen(const reel::DisplayObject& scene) const;
    // Whether a step's load is under way, the scenes on view deaf to taps meanwhile.
    bool leavingScene() const { return !m_deafScenes.empty(); }

    // Topic menu state.
    std::vector<std::vector<std::string>> mySceneArray;  // scene lists, in button order
    std::vector<reel::DisplayObjectPtr> myBtnArray;      // btn1..btn7
    std::vector<reel::SoundPtr> mySoundArray;            // preview sounds, in button order
    std::weak_ptr<reel::DisplayObject> myBtnStatus;      // the selected topic button, if any
    bool intro_lyd_active = false;                       // the menu narration counts as running
    reel::SoundPtr _hejIgen;                             // the greeting sound
    reel::ColorTransform c;                              // the selected tint
    reel::ColorTransform d;                              // the plain tint

    // Scene player state.
    std::vector<std::string> myPlaceHolderArray;  // the open topic's scene list
    int32_t myUnderSceneArrayNum = 0;             // the scene index, from 0
    bool loaderSwitch = false;                    // the next step loads into slot 1 (else 2)
    std::string _urlString;                       // slot 1's address
    std::string _urlString2;                      // slot 2's address
    reel::LoadSlotPtr _loader;
    reel::LoadSlotPtr _loader2;

  protected:
    void onCreate() override;

  private:
    // Frame scripts.
    void startUp();
    void titleScreen();
    void menuSetUp();
    void playerScreen();

    // Objects of the shell movie by instance name; null when not placed on this frame.
    reel::DisplayObject* object(const char* name) const { return childByName(name); }
    reel::Clip* clipNamed(const char* name) const { return child<reel::Clip>(name); }
    reel::Container* containerNamed(const char* name) const {
        reel::DisplayObject* o = object(name);
        return o ? o->asContainer() : nullptr;
    }
    void setShown(const char* name, bool shown);
    void writeTrace(const std::string& line) const;

    void openOverlay(const char* backdrop, int contentFrame);
    void newLoadSlots();
    std::string request(const std::string& address) const;
    void placeScene(int slot);
    void stopSlotScenes();
    void noScene();
    bool heard(const reel::Event& event) const;
    // An arrow shown or hidden by a scene's event, with its trace line.
    void setArrowShown(const reel::Event& event, const char* arrowName, bool shown,
                       const char* traceLine);
    void stepAway();
    void deafenScenesOnView();
    void giveBackSceneBeingLeft();

    reel::AppRuntime& m_app;
    reel::ClipPtr m_scene1;
    reel::ClipPtr m_scene2;
    // The scene on view that the shell listens to; none once the shell has stepped away from it
    // (it may still show, frozen, until the next scene is placed) or closed the topic.
    std::weak_ptr<reel::DisplayObject> m_heardScene;
    // While a step's load is under way: the scene it leaves, and the scenes on view that take
    // no taps until the next scene is placed (or the load fails and they are the child's again).
    std::weak_ptr<reel::DisplayObject> m_sceneBeingLeft;
    std::vector<std::weak_ptr<reel::DisplayObject>> m_deafScenes;
    // The scene roots the steps have stopped.
    std::vector<std::weak_ptr<reel::DisplayObject>> m_frozenScenes;
    uint64_t m_menuSetUps = 0;
};

}  // namespace kidney
