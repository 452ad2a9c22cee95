#pragma once

#include <string>

namespace reel {

class Player;

inline constexpr const char* kNotAvailable = "not available";

// Writes the stage as a PNG. Empty on success, kNotAvailable where nothing draws yet.
std::string writeScreenshot(Player& player, const std::string& path);

}  // namespace reel
