// What hit testing keeps of a movie's pictures goes with the movie, also when nothing renders
// (headless, where no frame's drawing purges the picture cache).

#include <gtest/gtest.h>

#include "runtime/core/player.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/picture_hooks.h"
#include "tests/runtime/movie_builder.h"

namespace kidney::robust {
namespace {

TEST(PictureCacheRelease, HitTestMasksGoWithTheirMovie) {
    reel::PictureCache cache;
    reel::PlayerOptions options = reel::deterministicOptions();
    reel::usePictureCache(options, cache);
    {
        reel::Player player(options);
        reel::test::MovieBuilder b("gone");
        const int look = b.picture("look", {0, 0, 400, 300});
        const int root = b.clip("root", 1);
        b.place(root, look, "look", 1, 1, 100, 100);
        ASSERT_EQ(player.startMain(b.build(root)->def, "gone.reel"), "");
        ASSERT_NE(player.hitTarget(300, 250), nullptr);  // makes the picture's mask
        ASSERT_GT(cache.bytes(), 0u);
    }
    // The player and its movie are gone, and with them what the cache kept of its pictures.
    EXPECT_EQ(cache.bytes(), 0u) << "the cache still holds pictures of a movie that has gone";
}

}  // namespace
}  // namespace kidney::robust
