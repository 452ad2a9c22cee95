/*
 * Carries a picture from SVG text to a checked pixel. The text goes into a movie's assets under
 * its symbol id, the movie is prepared through the loader, and the caller's player on that movie
 * is drawn into a fresh buffer. Single pixels are then compared with an expected colour, and the
 * stream operator makes a mismatch readable. The functions keep no state between calls; the
 * picture cache belongs to the caller.
 */
#pragma once

// Helpers for the renderer's tests: SVG pictures, movies with them prepared, pixel checks.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/core/player.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/movie_builder.h"

namespace reel {

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    // The channels are widened to int because a stream would write a uint8_t as a character.
    return os << "rgba(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a}
              << ")";
}

namespace test {

// The body is inserted unescaped, so it must already be valid SVG. Sizes get six decimals: 10
// becomes 10.000000.
inline std::string svg(double width, double height, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "' viewBox='0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "'>" + body + "</svg>";
}
inline std::string filledRect(double width, double height, const std::string& fill) {
    return svg(width, height,
               "<rect width='" + std::to_string(width) + "' height='" + std::to_string(height) +
                   "' fill='" + fill + "'/>");
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBar{0x10, 0x14, 0x18, 255};

// The builder's movie with the given SVG bytes for its pictures (by symbol id), prepared as a
// loaded file would be (by a player with `pictures`).
inline LoadedMoviePtr prepared(MovieBuilder& b, int root,
                               const std::map<std::string, std::string>& svgs,
                               const PictureHooksPtr& pictures = {}) {
    Movie movie = *b.build(root)->def;
    for (const auto& [id, bytes] : svgs) {
        // The key must match the movie's own picture path; an asset already there is replaced.
        movie.assets["pictures/" + id + ".svg"] = std::make_shared<const std::string>(bytes);
    }
    PrepareResult r = prepareMovie(std::make_shared<const Movie>(std::move(movie)), "test",
                                   SoundCheck::Stream, pictures);
    // A failure here is recorded but does not stop the test, so the caller still receives r.movie.
    EXPECT_EQ(r.error(), "");
    return r.movie;
}

inline FrameBuffer renderFrame(Player& player, PictureCache& cache, int width = 1024,
                               int height = 768) {
    FrameBuffer frame(width, height);
    Renderer renderer(cache);
    renderer.render(player, frame);
    return frame;
}

// The tolerance is inclusive and applies to each channel, alpha too: with 2, 16 against 18 passes
// and 16 against 19 fails.
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure()
               << got << " is not within " << tolerance << " of " << want;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace reel
