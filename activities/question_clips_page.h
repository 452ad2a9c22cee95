#pragma once

// The question clips page: the main clip of scene renografi_sp, with four question clips, each
// started by its own button. A tap puts all four back on frame 1, silences every sound and plays
// the tapped clip; a clip that has played through rests on its frame 5.

#include "runtime/display/clip.h"

namespace kidney {

class film_lunge_sp_1 : public reel::Clip {
  public:
    static constexpr int kQuestions = 4;

    void setUp();
    // The page's reset: every question clip to frame 1, then every sound stopped.
    void stopAllSounds();
    void sp1Click(const reel::TapEvent& event);
    void sp2Click(const reel::TapEvent& event);
    void sp3Click(const reel::TapEvent& event);
    void sp4Click(const reel::TapEvent& event);

  protected:
    void onCreate() override;

  private:
    void playQuestion(int number);
    reel::Clip* question(int number) const;
};

// The four question clips in button order: their class and the frame where their playing ends.
struct QuestionClipClass {
    const char* className;
    int endFrame;
};
inline constexpr QuestionClipClass kQuestionClipClasses[] = {
    {"sp_knap1_mc_9", 149},
    {"sp_knap2_mc_7", 155},
    {"sp_knap3_mc_5", 97},
    {"sp_knap4_mc_2", 114},
};

// A question clip (classes sp_knap1_mc_9, sp_knap2_mc_7, sp_knap3_mc_5, sp_knap4_mc_2): the
// four differ only in the frame where their playing ends.
class sp_knap_mc : public reel::Clip {
  public:
    static constexpr int kRestFrame = 5;

    explicit sp_knap_mc(int endFrame) : m_endFrame(endFrame) {}
    int endFrame() const { return m_endFrame; }

  protected:
    void onCreate() override;

  private:
    void silence();
    void finish();

    int m_endFrame;
};

// Stops every sound and holds still on frame 1; played, it runs to frame 35 and comes back.
class printknap_12 : public reel::Clip {
  public:
    static constexpr int kLastFrame = 35;

  protected:
    void onCreate() override;

  private:
    void rest();
    void back();
};

}  // namespace kidney
