#pragma once

// The two hotspot clips of the kidneys scene that carry scripts of their own: each hides one
// sub-clip of the main clip's `kugle` from its frame 5 and shows it again at its end.

#include <string>

#include "runtime/display/clip.h"

namespace kidney {

// Frame counts the content must give the two clips: their last frame is the one that shows the
// sub-clip again, which is also where the engine hooks them.
inline constexpr int kKiroFrames = 111;
inline constexpr int kFimmeFrames = 100;

class KugleHidingClip : public reel::Clip {
  protected:
    KugleHidingClip(std::string subClip, int lastOwnFrame)
        : m_subClip(std::move(subClip)), m_lastOwnFrame(lastOwnFrame) {}

    void onCreate() override;

  private:
    void rest();
    void hideSubClip();
    void showAndStop();
    void showSubClip(bool shown);

    std::string m_subClip;
    int m_lastOwnFrame;
};

// `kiro`: hides `h` of `kugle`.
class kiros_68 final : public KugleHidingClip {
  public:
    kiros_68() : KugleHidingClip("h", kKiroFrames) {}
};

// `fimme`: hides `p` of `kugle`.
class fimmes_66 final : public KugleHidingClip {
  public:
    fimmes_66() : KugleHidingClip("p", kFimmeFrames) {}
};

}  // namespace kidney
