/*
 * Starts a sound on the player, with no clip as its owner.
 */
#include "runtime/core/sound.h"

#include "runtime/core/player.h"

namespace reel {

void Sound::play() {
    if (m_player && m_data) {
        m_player->startSound(m_className, m_data, nullptr);
    }
}

}  // namespace reel
