/*
 * Stands between a platform's event loop and the player. Taps are first checked against the active
 * and quit state, then turned from output pixels into stage points. Activation changes reach the
 * runtime's handlers, and each tick moves the player on.
 */
#include "platform/front_end.h"

#include "platform/app_runtime.h"
#include "runtime/core/player.h"
#include "runtime/render/stage_mapping.h"
#include "runtime/sound/mixer.h"

namespace reel {

FrontEnd::FrontEnd(Player& player, AppRuntime& runtime) : m_player(player), m_runtime(runtime) {}

bool FrontEnd::quitting() const {
    return m_runtime.quitRequested();
}

bool FrontEnd::tap(double x, double y, int width, int height) {
    if (!m_active || quitting()) {
        return false;
    }
    // Drawing's own fit of the stage to the output, so that a tap lands where it looks.
    StageMapping mapping =
        StageMapping::fit(m_player.stageWidth(), m_player.stageHeight(), width, height);
    if (!mapping.onStage(x, y)) {
        return false;
    }
    StagePoint p = mapping.toStage(x, y);
    m_player.tapAt(p.x, p.y);
    return true;
}

bool FrontEnd::setActive(bool active) {
    if (active == m_active) {
        return false;
    }
    m_active = active;
    if (active) {
        // The pacer restarts before the handlers run, so time spent inactive does not come back as
        // ticks to catch up on.
        m_pacer.restart();
        m_runtime.notifyActivate();
    } else {
        m_runtime.notifyDeactivate();
    }
    return true;
}

void FrontEnd::tick() {
    m_player.tick();
    if (!m_mixPulled) {
        // At 48000 frames and 24 ticks a second this is 2000 frames, so the buffer holds 4000
        // floats for two channels.
        constexpr int kFrames = kMixRate / kTicksPerSecond;
        m_silentMix.resize(2 * static_cast<size_t>(kFrames));
        m_player.mixer().render(m_silentMix.data(), kFrames);
    }
}

}  // namespace reel
