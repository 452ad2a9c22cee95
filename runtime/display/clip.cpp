/*
 * Moves a clip's playhead and keeps its children in step with the frame it is on. Starting,
 * advancing and jumping all go through enterFrame, which reports the frame to the player, updates
 * the children the timeline places, then starts the frame's sounds. The player must call init
 * before start, and a clip with a symbol must already be held by a shared_ptr, since updating the
 * children calls shared_from_this. m_placed runs parallel to the symbol's placements, one entry
 * for each.
 */
#include "runtime/display/clip.h"

#include <algorithm>

#include "runtime/core/player.h"

namespace reel {

Clip::Clip() = default;
Clip::~Clip() = default;

void Clip::init(Player* player, LoadedMoviePtr movie, const Symbol* symbol) {
    m_player = player;
    m_movie = std::move(movie);
    m_symbol = symbol;
    m_totalFrames = symbol ? std::max(1, symbol->frameCount) : 1;
    m_placed.assign(symbol ? symbol->placements.size() : 0, nullptr);
    if (!symbol) {
        return;
    }
    for (const FrameAction& action : symbol->actions) {
        FrameScript script;
        switch (action.kind) {
            case FrameActionKind::Stop:
                script = [this] { stop(); };
                break;
            case FrameActionKind::Play:
                script = [this] { play(); };
                break;
            case FrameActionKind::GotoAndStop:
                script = [this, to = action.target] { gotoAndStop(to); };
                break;
            case FrameActionKind::GotoAndPlay:
                script = [this, to = action.target] { gotoAndPlay(to); };
                break;
        }
        // One script per frame: of two actions on the same frame, the later in the list wins, and
        // a script bound in onCreate replaces either.
        m_scripts[action.frame] = std::move(script);
    }
}

void Clip::start() {
    if (m_player) {
        m_bornTick = m_player->tickCount();
    }
    onCreate();
    // Set after onCreate, so a stop() made there doesn't last; a script on frame 1 can stop the
    // clip.
    m_playing = true;
    enterFrame(1);
}

void Clip::setFrameScript(int frame, FrameScript script) {
    if (script) {
        m_scripts[frame] = std::move(script);
    } else {
        m_scripts.erase(frame);
    }
}

void Clip::play() {
    m_playing = true;
}

void Clip::stop() {
    m_playing = false;
    if (m_player) {
        m_player->stopSoundsOf(this);
    }
}

void Clip::gotoAndStop(int frame) {
    jump(frame, false);
}
void Clip::gotoAndPlay(int frame) {
    jump(frame, true);
}

void Clip::jump(int frame, bool play) {
    // With 10 frames, a jump to 0 lands on 1 and a jump to 99 on 10.
    frame = std::clamp(frame, 1, m_totalFrames);
    // The playing state is settled before the frame is entered, because enterFrame starts the
    // frame's sounds only for a playing clip.
    if (play) {
        m_playing = true;
    } else {
        stop();
    }
    // Jumping to the current frame changes only the playing state: its script isn't queued again
    // and its sounds don't restart.
    if (frame == m_currentFrame) {
        return;
    }
    enterFrame(frame);
    if (m_player) {
        m_player->runScriptsIfIdle();
    }
}

namespace {
void stopClipsInside(const Container& box) {
    for (const auto& c : box.children()) {
        // Tested before asContainer, since a clip is a container too and must itself be stopped,
        // not just searched.
        if (Clip* clip = c->asClip()) {
            clip->stopAllClips();
        } else if (const Container* inner = c->asContainer()) {
            stopClipsInside(*inner);
        }
    }
}
}  // namespace

void Clip::stopAllClips() {
    stop();
    stopClipsInside(*this);
}

void Clip::setVolume(double volume) {
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_player) {
        m_player->refreshSounds();
    }
}

void Clip::advance() {
    // A clip of one frame never re-enters it, so its script doesn't repeat every tick.
    if (!m_playing || m_totalFrames <= 1) {
        return;
    }
    enterFrame(m_currentFrame == m_totalFrames ? 1 : m_currentFrame + 1);
}

void Clip::enterFrame(int frame) {
    int from = m_currentFrame;
    m_currentFrame = frame;
    // The script is queued before the children are placed, so a fresh child's frame 1 script
    // runs after the script of the frame that placed it; the children exist before either runs.
    if (m_player) {
        m_player->frameEntered(*this, frame);
    }
    updateTimelineChildren(from, frame);
    if (m_player && m_playing && m_symbol) {
        for (const FrameSound& s : m_symbol->sounds) {
            if (s.frame == frame) {
                m_player->startFrameSound(*this, s.soundClass);
            }
        }
    }
}

void Clip::updateTimelineChildren(int from, int to) {
    if (!m_symbol) {
        return;
    }
    const auto& placements = m_symbol->placements;
    auto inRun = [](const Placement& p, int f) { return f >= p.firstFrame && f <= p.lastFrame; };
    // Leaving objects first, so that a fresh object never shares the frame with the old one.
    for (size_t i = 0; i < placements.size(); ++i) {
        // For a placement on frames 3 to 7, going from 7 to 8 drops the object, while 5 to 6 keeps
        // it and only applies the keyframe.
        if (m_placed[i] && !inRun(placements[i], to)) {
            DisplayObject* gone = m_placed[i];
            m_placed[i] = nullptr;
            // An object that now has another parent is let go but left where it is.
            if (gone->parent() == this) {
                removeChild(gone);
            }
        }
    }
    // Keeps this clip alive while the code of new children runs below.
    auto self = std::static_pointer_cast<Clip>(shared_from_this());
    ClipPtr root = m_root.lock();
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        if (!inRun(p, to)) {
            continue;
        }
        DisplayObject* held = m_placed[i];
        if (held && held->parent() != this) {
            held = nullptr;  // a script removed it; it stays away for the rest of the run
        }
        if (held) {
            // Once a script has moved the object, the timeline no longer positions it.
            if (!held->m_scriptMoved) {
                held->applyKeyframe(p.at(to));
            }
            continue;
        }
        // Nothing is held though the last frame was in the run too, so the object was taken away
        // and isn't made again. On frames 3 to 7, an object removed at 4 stays away at 5 and
        // returns only after the playhead has left the run. A `from` of 0 means no frame was
        // entered before.
        if (from != 0 && inRun(p, from)) {
            continue;
        }
        if (!m_player) {
            continue;
        }
        DisplayObjectPtr obj = m_player->instantiate(m_movie, p.symbol, root);
        if (!obj) {
            continue;
        }
        obj->setName(p.name);
        obj->setVisible(p.visible);
        obj->setTakesTaps(p.takesTaps);
        if (p.color) {
            obj->setColorTransform(*p.color);
        }
        obj->applyKeyframe(p.at(to));
        m_placed[i] = obj.get();
        insertTimelineChild(obj, static_cast<int>(i));
        // Started last, so the child's onCreate already finds its name, keyframe and parent in
        // place.
        if (Clip* clip = obj->asClip()) {
            clip->start();
        }
    }
}

void Clip::runFrameScript(int frame) {
    auto it = m_scripts.find(frame);
    if (it == m_scripts.end()) {
        return;
    }
    FrameScript script = it->second;  // the script may replace itself
    script();
}

}  // namespace reel
