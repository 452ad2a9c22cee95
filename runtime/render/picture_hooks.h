#pragma once

// What the layers below drawing need of a picture cache, as hooks a player is built with: hit
// tests read a picture's opacity from the cache, a load rasterises its movie's first frames into
// it where a window draws from it, and a movie that goes is purged from it at once.

#include "runtime/core/player.h"
#include "runtime/load/loaded_movie.h"

namespace reel {

class PictureCache;

// What a load does with `pictures`: where it has an output scale (a window draws from it; see
// PictureCache::setOutputScale), rasterises the pictures of the movie's first frame at that
// scale on the loading thread (and, where the process has more cores, on the decoding threads
// beside it) and those of the next frames on the picture worker; and purges it when a movie goes.
// The movies may outlive the cache. With `offerFirstFrames`, the rasters of the first frames'
// shown pictures are offered to the window as they are made (PictureCache::offer), to upload
// before they show; a load whose movie is let go at once (the app's warm-up) offers none.
PictureHooksPtr loadHooks(PictureCache& pictures, bool offerFirstFrames = true);

// `options` with `pictures` for hit tests and loads: the window and the page hand in the cache they
// draw from, headless runs one of their own, so that a tap lands alike everywhere. The cache must
// outlive the player.
void usePictureCache(PlayerOptions& options, PictureCache& pictures);

}  // namespace reel
