/*
 * Stores the completion callback before asking the player to load; without a player, nothing
 * starts.
 */
#include "runtime/load/load_slot.h"

#include "runtime/core/player.h"

namespace reel {

void LoadSlot::load(const std::string& address, std::function<void()> onComplete) {
    m_onComplete = std::move(onComplete);
    if (m_player) {
        m_player->startLoad(*this, address);
    }
}

}  // namespace reel
