#pragma once

// The clips of the film scenes that stop themselves for good at a fixed frame; three of them
// hand the scene over to the next one there. Their frames are rows of fixedStopClips().

#include "runtime/display/clip.h"

namespace kidney {

// hdialyse1's narration clip: stops, then asks for the next scene.
class lyd_37 : public reel::Clip {
  protected:
    void onCreate() override;

  private:
    void handOver();
};

// hdialyse2's narration clip: stops, asks for the next scene, then writes "RIGHT".
class lyd_79 : public reel::Clip {
  protected:
    void onCreate() override;

  private:
    void handOver();
};

// p_dialyse1's film: asks for the next scene, then stops.
class film_p_dialyse1_1 : public reel::Clip {
  protected:
    void onCreate() override;

  private:
    void handOver();
};

// hdialyse1's film: stops and holds still; it asks for nothing.
class film_haemo1_1 : public reel::Clip {
  protected:
    void onCreate() override;

  private:
    void rest();
};

}  // namespace kidney
