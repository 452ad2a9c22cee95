// What hit testing keeps of a movie's pictures goes with the movie, also when nothing renders
// (headless, where no frame's drawing purges the picture cache).

#include <gtest/gtest.h>

#include "runtime/core/player.h"
#include "runtime/render/picture_cache.h"
#include "tests/runtime/movie_builder.h"

namespace kidney::robust {
namespace {

TEST(PictureCacheRelease, HitTestMasksGoWithTheirMovie) {
    reel::PictureCache& cache = reel::PictureCache::shared();
    cache.purge();
    const size_t before = cache.bytes();
    {
        reel::PlayerOptions options = reel::deterministicOptions();
        reel::Player player(options);
        reel::test::MovieBuilder b("gone");
        const int look = b.picture("look", {0, 0, 400, 300});
        const int root = b.clip("root", 1);
        b.place(root, look, "look", 1, 1, 100, 100);
        ASSERT_EQ(player.startMain(b.build(root)), "");
        ASSERT_NE(player.hitTarget(300, 250), nullptr);  // makes the picture's mask
        ASSERT_GT(cache.bytes(), before);
    }
    // The player and its movie are gone; a hit test elsewhere finds nothing to keep.
    reel::PlayerOptions options = reel::deterministicOptions();
    reel::Player other(options);
    other.hitTarget(10, 10);
    EXPECT_EQ(cache.bytes(), before) << "the cache still holds pictures of a movie that has gone";
}

}  // namespace
}  // namespace kidney::robust
