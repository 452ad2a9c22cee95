#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace reel {

class Clip;
class Player;

// Loads one movie at a time. Starting a load replaces the one under way; the completion of a
// load of a dropped slot never arrives.
class LoadSlot : public std::enable_shared_from_this<LoadSlot> {
  public:
    explicit LoadSlot(Player* player) : m_player(player) {}

    // Starts loading `address` (a path inside the app package; a query "?..." is ignored).
    // `onComplete` runs on the player's thread, inside a later tick, once content() holds the
    // new movie's root timeline. A load that fails never completes; it writes one trace line,
    // then runs `onFail` (if given) on the player's thread, inside the tick that found the fault.
    void load(const std::string& address, std::function<void()> onComplete,
              std::function<void()> onFail = {});

    // Root timeline of the last movie this slot delivered, or null.
    std::shared_ptr<Clip> content() const { return m_content; }
    bool loading() const { return m_loading; }

  private:
    friend class Player;
    Player* m_player;  // not owning: slots are owned by clips of the same player
    uint64_t m_generation = 0;
    bool m_loading = false;
    std::shared_ptr<Clip> m_content;
    std::function<void()> m_onComplete;
    std::function<void()> m_onFail;
};

using LoadSlotPtr = std::shared_ptr<LoadSlot>;

}  // namespace reel
