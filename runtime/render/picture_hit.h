#pragma once

namespace reel {

class Picture;

// Whether the pixel of `picture` at its own point (x, y) is drawn (not fully transparent), so
// that hit testing matches what is shown. Reads a scale-1 rasterisation cached in
// PictureCache::shared(); a picture whose SVG cannot be drawn has no opaque pixel.
bool pictureOpaqueAt(const Picture& picture, double x, double y);

}  // namespace reel
