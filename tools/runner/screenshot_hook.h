#pragma once

#include <string>

namespace reel {

class Player;

inline constexpr const char* kNotAvailable = "not available";

// Writes the stage as a PNG, with `tapAreas` every tap area and its name drawn over it. Empty
// on success, kNotAvailable where nothing draws yet.
std::string writeScreenshot(Player& player, const std::string& path, bool tapAreas = false);

}  // namespace reel
