#pragma once

// What every front end a person uses (the window, the page) does alike with the app it shows: a
// tap at a point of its output, the edge of activation and deactivation, the silent mix while
// nothing pulls it, and the pace of the ticks. Each front end adds only what its platform does
// differently: its events, its window or canvas, its audio device, how it waits.

#include <vector>

#include "platform/tick_pacer.h"

namespace reel {

class AppRuntime;
class Player;

class FrontEnd {
  public:
    // Not owning `player` or `runtime`; both must outlive it.
    FrontEnd(Player& player, AppRuntime& runtime);

    // A tap at pixel (x, y) of an output of `width` x `height` pixels, which the stage is fitted
    // into as drawing fits it (see StageMapping). One rule everywhere: a tap on the bars around
    // the stage goes nowhere, and so does every tap while the app is inactive or has asked to
    // quit. True when it reached the stage.
    bool tap(double x, double y, int width, int height);

    // The platform's activation (shown, in front) and deactivation, passed on to the app once
    // per change; after one, the ticks are counted afresh. True when it changed.
    bool setActive(bool active);
    bool active() const { return m_active; }
    bool quitting() const;

    // The ticks due at `nowMs` (a monotonic clock) and when the next is, as TickPacer counts.
    int ticksDue(double nowMs) { return m_pacer.ticksDue(nowMs); }
    double nextTickMs() const { return m_pacer.nextTickMs(); }

    // One tick of the player. While nothing pulls the mix (no audio device, or a page whose
    // audio has not started), the tick's 1/24 s of it is mixed into nothing, so that sounds
    // still end in time.
    void tick();
    void setMixPulled(bool pulled) { m_mixPulled = pulled; }

  private:
    Player& m_player;
    AppRuntime& m_runtime;
    TickPacer m_pacer;
    std::vector<float> m_silentMix;
    bool m_active = true;
    bool m_mixPulled = false;
};

}  // namespace reel
