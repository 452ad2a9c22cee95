#pragma once

#include <string>

namespace reel {

class Player;
class PictureCache;

inline constexpr const char* kNotAvailable = "not available";

// Writes the stage as a PNG drawn from `pictures`, with `tapAreas` every tap area and its name
// drawn over it. Empty on success, kNotAvailable where nothing draws yet.
std::string writeScreenshot(Player& player, PictureCache& pictures, const std::string& path,
                            bool tapAreas = false);

}  // namespace reel
