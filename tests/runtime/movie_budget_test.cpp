// What a movie may cost, judged before anything of it is built: objects through nesting,
// picture rasters one frame shows, decoded sound (each asset once) and each picture's drawing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "runtime/core/player.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/movie/movie_manifest.h"
#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_builder.h"
#include "tests/runtime/movie_test_zip.h"
#include "tests/runtime/sound_test_files.h"

namespace reel {
namespace {

using test::MovieBuilder;
using test::ZipEntry;

std::string archive(const Movie& movie) {
    std::vector<ZipEntry> entries{ZipEntry::stored("movie.json", writeManifest(movie))};
    for (const auto& [name, bytes] : movie.assets) {
        entries.push_back(ZipEntry::stored(name, *bytes));
    }
    return test::makeZip(entries);
}

// `levels` clips, each placing the next `fanOut` times, the last placing a picture.
Movie nestedMovie(int levels, int fanOut) {
    MovieBuilder b("nest");
    const int picture = b.picture("dot", {0, 0, 1, 1});
    int inner = picture;
    for (int level = levels; level >= 1; --level) {
        const int clip = b.clip("level" + std::to_string(level), 1);
        for (int i = 0; i < fanOut; ++i) {
            b.place(clip, inner, "", 1, 1);
        }
        inner = clip;
    }
    return *b.build(inner)->def;
}

TEST(MovieBudget, CountsObjectsThroughNestingAndNamesTheSymbolThatPassesTheLimit) {
    const struct {
        int levels;
        const char* fault;  // empty: read
    } cases[] = {
        {4, ""},  // 11,111 objects
        {5,
         "nest.reel: movie.json:610:3: symbol 'level1': makes 111111 objects through its "
         "placements, past the "
         "limit of 100000"},
        // 10^9 objects: named where the count first passes the limit.
        {9,
         "nest.reel: movie.json:610:3: symbol 'level5': makes 111111 objects through its "
         "placements, past the "
         "limit of 100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(readMovie(archive(nestedMovie(c.levels, 10)), "nest.reel").error(), c.fault);
    }
}

TEST(MovieBudget, CountsThePictureRastersOneFrameShows) {
    // 64 pictures of 2048 x 2048 (16 MiB each): on one frame, past the limit; on frames of
    // their own, or one picture placed 64 times, within it.
    const auto movie = [](bool ownFrames, bool onePicture) {
        MovieBuilder b("frames");
        const int root = b.clip("root", 64);
        int shared = b.picture("big", {0, 0, 2048, 2048});
        for (int i = 0; i < 64; ++i) {
            const int picture =
                onePicture ? shared : b.picture("p" + std::to_string(i), {0, 0, 2048, 2048});
            const int frame = ownFrames ? i + 1 : 1;
            b.place(root, picture, "", frame, ownFrames ? frame : 64);
        }
        return *b.build(root)->def;
    };
    EXPECT_EQ(readMovie(archive(movie(false, false)), "frames.reel").error(),
              "frames.reel: movie.json:11:3: symbol 'root': one frame shows 1024 MiB of pictures, "
              "past the limit of "
              "256 MiB");
    EXPECT_TRUE(readMovie(archive(movie(true, false)), "frames.reel").ok());
    EXPECT_TRUE(readMovie(archive(movie(false, true)), "frames.reel").ok());
}

// Sound, as the content build makes it, `seconds` of a tone at 8 kHz (quick to encode).
std::string toneOpus(const test::ScratchDir& dir, int seconds) {
    const std::string wav = (dir.path() / "tone.wav").string();
    const std::string opus = (dir.path() / "tone.opus").string();
    const std::string command = "sox -n -r 8000 -c 1 -b 16 '" + wav + "' synth " +
                                std::to_string(seconds) + " sine 440 vol 0.1 && opusenc --quiet " +
                                "--bitrate 6 '" + wav + "' '" + opus + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return test::readFile(opus);
}

// `classes` sound classes naming `assets` assets in turn, each asset holding `opus`.
Movie soundMovie(const std::string& opus, int classes, int assets) {
    MovieBuilder b("alias");
    const int root = b.clip("root", 1);
    Movie movie = *b.build(root)->def;
    for (int i = 0; i < classes; ++i) {
        const std::string asset = "sounds/tone" + std::to_string(i % assets) + ".opus";
        movie.assets[asset] = std::make_shared<const std::string>(opus);
        movie.soundLibrary["lyd" + std::to_string(i)] = asset;
    }
    return movie;
}

TEST(MovieBudget, DecodesEachSoundAssetOnceAndBoundsTheDecodedBytes) {
    if (!test::haveTool("sox") || !test::haveTool("opusenc")) {
        GTEST_SKIP() << "needs sox and opusenc";
    }
    test::ScratchDir dir;
    // 4,096 classes naming one minute of sound: one decode, shared (it would be 23 GB decoded
    // once a class).
    const std::string minute = toneOpus(dir, 60);
    PrepareResult shared =
        prepareMovie(std::make_shared<const Movie>(soundMovie(minute, 4096, 1)), "a");
    ASSERT_TRUE(shared.movie) << shared.error();
    ASSERT_EQ(shared.movie->sounds.size(), 4096u);
    for (const auto& [soundClass, sound] : shared.movie->sounds) {
        ASSERT_EQ(sound, shared.movie->sounds.at("lyd0")) << soundClass;
    }
    // Six assets of a minute each decode to 33 MB, past 32 MiB: refused from their headers.
    PrepareResult refused =
        prepareMovie(std::make_shared<const Movie>(soundMovie(minute, 6, 6)), "a");
    EXPECT_FALSE(refused.movie);
    EXPECT_EQ(refused.error(),
              "a: sound 'lyd5' (sounds/tone5.opus): the movie's sounds decode to more than 32 "
              "MiB, the limit");
}

}  // namespace
}  // namespace reel
