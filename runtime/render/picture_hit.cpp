/*
 * Answers hit tests by passing the picture and its point, unconverted, to the shared cache.
 */
#include "runtime/render/picture_hit.h"

#include "runtime/render/picture_cache.h"

namespace reel {

bool pictureOpaqueAt(const Picture& picture, double x, double y) {
    return PictureCache::shared().opaqueAt(picture, x, y);
}

}  // namespace reel
