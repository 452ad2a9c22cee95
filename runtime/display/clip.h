#pragma once

// A timeline of numbered frames (from 1) with its own playhead. App classes derive from Clip:
// their fields are their state, their methods their handlers, and they bind frame scripts in
// onCreate().

#include <functional>
#include <map>
#include <vector>

#include "runtime/display/container.h"
#include "runtime/load/loaded_movie.h"

namespace reel {

using FrameScript = std::function<void()>;

class Clip : public Container {
  public:
    Clip();
    ~Clip() override;

    Clip* asClip() override { return this; }

    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const { return m_totalFrames; }
    bool isPlaying() const { return m_playing; }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // Stops this clip and every clip inside it, down to the innermost.
    void stopAllClips();

    // Makes `script` the frame's script, replacing whatever the frame held.
    void setFrameScript(int frame, FrameScript script);
    template <class T>
    void bindFrame(int frame, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        setFrameScript(frame, [self, method] { (self->*method)(); });
    }
    bool hasFrameScript(int frame) const { return m_scripts.count(frame) > 0; }

    // Sound volume, 0..1; a sound plays at the product of the volumes of its clip and of every
    // clip containing it.
    double volume() const { return m_volume; }
    void setVolume(double volume);

    // A clip that waits, stopped, for a tap to play it: where frames are drawn ahead, what it
    // would show in its first second is rasterised while it waits (see RasterAhead).
    void setPlaysOnTap(bool on) { m_playsOnTap = on; }
    bool playsOnTap() const { return m_playsOnTap; }

    const LoadedMoviePtr& movie() const { return m_movie; }
    const Symbol* symbol() const { return m_symbol; }
    // The root timeline of the movie this clip belongs to.
    std::shared_ptr<Clip> movieRoot() const { return m_root.lock(); }

  protected:
    // Called once, before the clip enters its frame 1: bind frame scripts here.
    virtual void onCreate() {}

  private:
    friend class Player;
    void init(Player* player, LoadedMoviePtr movie, const Symbol* symbol);
    void start();
    void advance();
    void enterFrame(int frame);
    void jump(int frame, bool play);
    void updateTimelineChildren(int from, int to);
    void runFrameScript(int frame);

    LoadedMoviePtr m_movie;
    const Symbol* m_symbol = nullptr;
    int m_currentFrame = 0;
    int m_totalFrames = 1;
    bool m_playing = true;
    bool m_playsOnTap = false;
    uint64_t m_bornTick = 0;
    double m_volume = 1;
    std::map<int, FrameScript> m_scripts;
    // The object each placement holds now (null outside its run, or once a script removed it).
    std::vector<DisplayObject*> m_placed;
    std::weak_ptr<Clip> m_root;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace reel
