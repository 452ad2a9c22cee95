/*
 * Stores the callbacks before the player is asked to load; a slot with a null player starts
 * nothing.
 */
#include "runtime/core/load_slot.h"

#include "runtime/core/player.h"

namespace reel {

void LoadSlot::load(const std::string& address, std::function<void()> onComplete,
                    std::function<void()> onFail) {
    m_onComplete = std::move(onComplete);
    m_onFail = std::move(onFail);
    if (m_player) {
        m_player->startLoad(*this, address);
    }
}

}  // namespace reel
