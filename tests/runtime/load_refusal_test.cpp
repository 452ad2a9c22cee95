// What a load refuses, the checks refuse, with the same line: both run loadMovieFile. Each file
// below once passed the checks and then failed the load, leaving the child's scene frozen.
// And whatever goes wrong while a movie is read or placed, even running out of memory, is a
// failed load with one trace line, never an abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "runtime/core/player.h"
#include "runtime/load/package_load.h"
#include "runtime/movie/movie_manifest.h"
#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_builder.h"
#include "tests/runtime/movie_test_zip.h"
#include "tests/runtime/sound_test_files.h"

namespace reel {
namespace {

namespace fs = std::filesystem;
using test::oggPage;
using test::ZipEntry;

// Two Ogg pages that hold the Opus headers and no sound after them. That is enough to be
// recognised as Opus, so the refusal is "damaged Opus stream" and not "not an Opus stream".
std::string opusHeaders() {
    std::string head = "OpusHead";
    // The length is given because the literal holds zero bytes, and a string built from the
    // pointer alone would end at the first. It must be kept in step with the bytes, as must the
    // lengths below.
    head += std::string("\x01\x01\x38\x01\x22\x56\0\0\0\0\0", 11);
    const std::string tags("OpusTags\x04\0\0\0reel\0\0\0\0", 20);
    return oggPage(head, 0) + oggPage(tags, 1);
}

// 4 + 40 bytes of header and 256 bytes of samples. It is a different format under the .opus name,
// so the refusal has to come from the content and not from the extension.
std::string wavFile() {
    std::string wav = "RIFF";
    wav += std::string(
        "\x24\x01\0\0WAVEfmt "
        "\x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0data\0\x01\0\0",
        40);
    return wav + std::string(256, '\x11');
}

// The path under which the movie looks for the picture of symbol 'pic'. A case's entry must carry
// exactly this name, or kSound, to take the place of the good one.
const char* const kPicture = "pictures/pic.svg";
const char* const kSound = "sounds/lyd.opus";
const std::string kGoodSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='9' "
    "height='9'/></svg>";

// A movie with one picture and one sound; `entry` replaces the entry of that name.
std::string movieWith(const ZipEntry& entry, bool withSound) {
    test::MovieBuilder b("scene");
    const int root = b.clip("root", 1);
    const int pic = b.picture("pic", {0, 0, 10, 10});
    b.place(root, pic, "", 1, 1);
    Movie movie = *b.build(root)->def;
    // The sound is named in the movie only for the cases about sounds, so a picture case cannot
    // fail over its sound.
    if (withSound) {
        movie.soundLibrary["lyd"] = kSound;
    }
    std::vector<ZipEntry> entries{ZipEntry::stored("movie.json", writeManifest(movie)),
                                  ZipEntry::stored(kPicture, kGoodSvg)};
    if (withSound) {
        // An empty placeholder, there to be replaced by the sound under test.
        entries.push_back(ZipEntry::stored(kSound, ""));
    }
    // The whole entry is replaced, its Unix mode included, which the link case needs. A name that
    // matches nothing leaves the movie as it was.
    for (ZipEntry& e : entries) {
        if (e.name == entry.name) {
            e = entry;
        }
    }
    return test::makeZip(entries);
}

// One damaged entry and the text its refusal must contain. withSound must be true when the entry
// is the sound, otherwise there is nothing for it to replace.
struct Refusal {
    const char* what;
    ZipEntry entry;
    bool withSound;
    const char* fault;  // a part of the line
};

std::vector<Refusal> refusals() {
    ZipEntry link = ZipEntry::stored(kPicture, "/etc/passwd");
    // The mode of a symbolic link, 0120000 for the type and 0777 for the permissions. The content
    // of such an entry is the path it leads to.
    link.unixMode = 0120777;
    // The faults are parts of lines. That of the truncated picture stops after the line number,
    // because the column depends on where the cut falls. The entities would expand to just 10 * 10
    // characters, so they are refused for being declared and not for their size. Vorbis and Speex
    // come in Ogg pages too, which shows that the container alone does not make a sound
    // acceptable.
    return {
        {"a picture that is not SVG", ZipEntry::stored(kPicture, "a drawing of a kidney"), false,
         "picture 'pic' (pictures/pic.svg:1:1): the SVG has text before its first element"},
        {"a truncated picture", ZipEntry::stored(kPicture, kGoodSvg.substr(0, kGoodSvg.size() / 2)),
         false, "picture 'pic' (pictures/pic.svg:1:"},
        {"an empty picture", ZipEntry::stored(kPicture, ""), false, "the SVG file is empty"},
        {"an entity bomb",
         ZipEntry::stored(kPicture,
                          "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b "
                          "'&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]><svg xmlns='http://www.w3.org/2000/"
                          "svg' width='10' height='10'><text>&b;</text></svg>"),
         false, "the SVG declares XML entities"},
        {"a WAV named .opus", ZipEntry::stored(kSound, wavFile()), true,
         "sound 'lyd' (sounds/lyd.opus): not an Opus stream"},
        {"damaged Opus", ZipEntry::stored(kSound, opusHeaders()), true,
         "sound 'lyd' (sounds/lyd.opus): damaged Opus stream"},
        {"Vorbis",
         ZipEntry::stored(kSound, oggPage(std::string("\x01vorbis\0\0\0\0\x01\x44\xAC\0\0", 16) +
                                              std::string(14, '\0'),
                                          0)),
         true, "sound 'lyd' (sounds/lyd.opus): not an Opus stream"},
        {"Speex",
         ZipEntry::stored(kSound, oggPage(std::string("Speex   1.2.1") + std::string(67, '\0'), 0)),
         true, "sound 'lyd' (sounds/lyd.opus): not an Opus stream"},
        {"a link stored in the archive", link, false,
         "entry 'pictures/pic.svg': is a link; a movie holds plain files only"},
    };
}

class LoadRefusal : public testing::Test {
  protected:
    void SetUp() override {
        options.packageDir = dir.path();
        // No worker threads, so a load's outcome does not depend on timing and loadTrace can count
        // ticks instead of waiting.
        options.loadThreads = false;
        options.trace = [this](const std::string& line) { trace.push_back(line); };
    }

    // The lines a load of `bytes` as scenes/x.reel traces.
    std::vector<std::string> loadTrace(const std::string& bytes, const ClassRegistry* classes) {
        // The bytes are written below the package folder, where the player looks for the address
        // scenes/x.reel. Each call overwrites the file of the call before.
        fs::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / "x.reel", std::ios::binary) << bytes;
        // The tests call this in a loop and compare the whole list, so lines of an earlier load
        // must not remain.
        trace.clear();
        Player player(options);
        // The classes have to be in place before the load that makes clips from them. Null keeps
        // the player's own registry.
        if (classes) {
            player.classes() = *classes;
        }
        test::MovieBuilder main("main");
        EXPECT_EQ(player.startMain(main.build(main.clip("root", 1))), "");
        auto slot = player.newLoadSlot();
        bool completed = false;
        // No failure callback is given: the trace line is what tells of the failure.
        slot->load("scenes/x.reel", [&] { completed = true; });
        player.tick();
        player.tick();
        EXPECT_FALSE(completed);
        return trace;
    }

    test::ScratchDir dir;
    PlayerOptions options;
    std::vector<std::string> trace;
};

TEST_F(LoadRefusal, WhatTheLoadRefusesTheCheckRefusesWithTheSameLine) {
    // The same file well formed loads and checks.
    ASSERT_TRUE(loadMovieFile(
                    [&] {
                        // The entry name "none" matches nothing, so this is the unchanged movie
                        // with its picture. That it loads shows that the picture cases below fail
                        // because of the entry they replace.
                        const fs::path good = dir.path() / "good.reel";
                        std::ofstream(good, std::ios::binary)
                            << movieWith(ZipEntry::stored("none", ""), false);
                        return good;
                    }(),
                    "good.reel")
                    .ok());
    for (const Refusal& r : refusals()) {
        SCOPED_TRACE(r.what);
        const std::string bytes = movieWith(r.entry, r.withSound);
        const fs::path file = dir.path() / "checked.reel";
        std::ofstream(file, std::ios::binary) << bytes;
        // The file is checked.reel but is checked under the load's address, since the address is
        // part of the message and the two lines are compared whole.
        const PrepareResult checked = loadMovieFile(file, "scenes/x.reel");
        ASSERT_FALSE(checked.ok());
        EXPECT_NE(checked.error().find(r.fault), std::string::npos) << checked.error();
        // The load may add its prefix and nothing else to the line of the check.
        EXPECT_EQ(loadTrace(bytes, nullptr),
                  std::vector<std::string>{"Load failed: " + checked.error()});
    }
}

// A clip class whose making runs out of memory, as any allocation while a movie is placed may.
TEST_F(LoadRefusal, RunningOutOfMemoryWhilePlacingAMovieIsAFailedLoad) {
    test::MovieBuilder b("scene");
    const int root = b.clip("root", 2);
    const int hungry = b.clip("hungry", 1, "Hungry");
    b.place(root, hungry, "h", 1, 2);
    const fs::path file = dir.path() / "hungry.reel";
    ASSERT_EQ(writeMovieFile(*b.build(root)->def, file), "");
    ClassRegistry classes;
    // Throws what a failed allocation throws, without using up any memory. The key is the name of
    // the movie, "scene", and the class name given to the builder.
    classes.define("scene::Hungry", []() -> std::shared_ptr<Clip> { throw std::bad_alloc(); });
    const std::string bytes = test::readFile(file);
    EXPECT_EQ(
        loadTrace(bytes, &classes),
        std::vector<std::string>{"Load failed: scenes/x.reel: out of memory placing the movie"});

    // The same movie as the main one. It reads without errors, so the failure comes from placing
    // it, and startMain returns the line to its caller, without the "Load failed: " prefix.
    Player player(options);
    player.classes() = classes;
    ReadResult read = readMovieFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(player.startMain(read.movie, "hungry.reel"),
              "hungry.reel: out of memory placing the movie");
}

// pack reads a source folder: a link in it may lead only to a file below the folder.
TEST(PackFolder, RefusesALinkThatLeavesTheFolder) {
    test::ScratchDir dir;
    // The source is a folder inside the scratch folder, so that secret.svg can lie next to it and
    // thus outside what is packed.
    const fs::path source = dir.path() / "src";
    fs::create_directories(source / "pictures");
    test::MovieBuilder b("linked");
    const int root = b.clip("root", 1);
    b.place(root, b.picture("pic", {0, 0, 10, 10}), "", 1, 1);
    b.place(root, b.picture("inside", {0, 0, 10, 10}), "", 1, 1);
    std::ofstream(source / "movie.json") << writeManifest(*b.build(root)->def);
    // A well-formed picture, so the only thing to object to is where it lies.
    std::ofstream(dir.path() / "secret.svg") << kGoodSvg;
    std::ofstream(source / "pictures" / "real.svg") << kGoodSvg;
    fs::create_symlink(dir.path() / "secret.svg", source / "pictures" / "pic.svg");
    // A relative target counts from the link's own folder, so this one leads to pictures/real.svg,
    // inside the source.
    fs::create_symlink("real.svg", source / "pictures" / "inside.svg");
    const ReadResult read = readMovieFolder(source);
    // The whole list is compared: one error for 'pic' and none for 'inside', so links that stay in
    // the folder are accepted.
    EXPECT_EQ(read.errors,
              std::vector<std::string>{
                  source.string() +
                  " (movie 'linked'): symbol 'pic': asset 'pictures/pic.svg' is a link that leads "
                  "out of the folder"});
}

}  // namespace
}  // namespace reel
