/*
 * Checks what the movie reader accepts, what it refuses and how it words and places each fault.
 * Most tests take one path: Manifest::text() gives the JSON, entriesFor() puts it beside a picture
 * and a sound, makeZip() packs them, readMovie() reads the bytes, and expectFault() looks for the
 * wanted line among the errors. The later tests go through real files and folders, and write
 * movies to read them back. Tests share only constants and helpers; those that use the disk keep
 * to paths of their own under the temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_test_zip.h"

namespace reel {
namespace {

using test::makeZip;
using test::ZipEntry;

// The two parent_path() calls climb two levels from the test data: a REEL_TEST_DATA of a/b/c gives
// a/docs/example.
const std::filesystem::path kExample =
    std::filesystem::path(REEL_TEST_DATA).parent_path().parent_path() / "docs" / "example";
const std::string kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";

// A small valid manifest; the cases below swap one of its parts for a broken one.
struct Manifest {
    std::string top = R"("format": 1, "name": "test", "frameRate": 24,
        "stage": {"width": 1024, "height": 768}, "root": "root",
        "sounds": [{"class": "Hej", "asset": "sounds/hej.opus"}])";
    std::string symbols = R"(
        {"id": "bg", "kind": "picture", "asset": "pictures/bg.svg", "bounds": [0, 0, 100, 100]},
        {"id": "knap", "kind": "button", "hit": [0, 0, 50, 50],
         "placements": [{"symbol": "bg"}]},
        {"id": "film", "kind": "clip", "frames": 20,
         "placements": [{"symbol": "bg", "name": "pic"}]},
        {"id": "root", "kind": "clip", "class": "Root", "frames": 10,
         "placements": [{"symbol": "film", "name": "film", "frames": [1, 10]},
                        {"symbol": "knap", "name": "knap", "frames": [2, 5],
                         "keys": [{"frame": 2, "x": 5}, {"frame": 4, "y": 7, "tween": true}]}],
         "actions": [{"frame": 10, "do": "stop"}],
         "sounds": [{"frame": 1, "class": "Hej"}]})";

    std::string text() const { return "{" + top + R"(, "symbols": [)" + symbols + "]}"; }
};

// The order is relied on: tests replace or erase entry 0 for the manifest and entry 1 for the
// picture. The sound is only the four bytes 'OggS', which is enough because reading a movie does
// not decode its sounds.
std::vector<ZipEntry> entriesFor(const std::string& manifest) {
    return {ZipEntry::stored("movie.json", manifest), ZipEntry::stored("pictures/bg.svg", kSvg),
            ZipEntry::stored("sounds/hej.opus", "OggS")};
}

ReadResult readZip(const std::vector<ZipEntry>& entries, const std::string& label = "test.reel") {
    return readMovie(makeZip(entries), label);
}

// The string is given the file's full size first, so that one read fills it. Binary mode keeps
// line-end translation from changing the bytes on platforms that do it.
std::string readAll(const std::filesystem::path& path) {
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::string allErrors(const ReadResult& r) {
    std::string text;
    for (const std::string& e : r.errors) {
        text += e + "\n";
    }
    return text;
}

// Rejected, every line one line naming the file, and one line holding `expected`.
void expectFault(const ReadResult& result, const std::string& expected,
                 const std::string& label = "test.reel") {
    // The errors are searched rather than compared whole, because a broken manifest may raise
    // further faults beside the one a case is about.
    EXPECT_FALSE(result.ok());
    // This ASSERT leaves only the helper, not the test that called it, so a loop over cases goes
    // on to the next one.
    ASSERT_FALSE(result.errors.empty());
    bool found = false;
    for (const std::string& e : result.errors) {
        // A line opens with the label alone, or with the label and the movie's name. Both forms
        // are accepted here; ReportsEveryFaultOnItsOwnLineNamingTheMovie pins down the longer one.
        EXPECT_TRUE(e.starts_with(label + ": ") || e.starts_with(label + " (movie '")) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        found = found || e.find(expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected '" << expected << "' in:\n" << allErrors(result);
}

TEST(MovieReader, ReadsTheBaseManifestWithItsDefaults) {
    ReadResult r = readZip(entriesFor(Manifest{}.text()));
    // An ASSERT, because everything below dereferences r.movie.
    ASSERT_TRUE(r.ok()) << allErrors(r);
    const Movie& m = *r.movie;
    EXPECT_EQ(m.name, "test");
    EXPECT_EQ(m.root().id, "root");
    EXPECT_EQ(m.root().className, "Root");
    EXPECT_EQ(m.soundLibrary.at("Hej"), "sounds/hej.opus");
    EXPECT_EQ(*m.assets.at("pictures/bg.svg"), kSvg);
    // fileBytes is the size of the whole archive, headers included, not the sum of the assets.
    // Packing the same entries again gives the size to compare with.
    EXPECT_EQ(m.fileBytes, makeZip(entriesFor(Manifest{}.text())).size());

    // A placement without frames spans its clip; without keys it has one plain key at its first
    // frame; a button's look sits on frame 1.
    const Placement& pic = m.symbols[static_cast<size_t>(m.findSymbol("film"))].placements[0];
    EXPECT_EQ(pic.firstFrame, 1);
    EXPECT_EQ(pic.lastFrame, 20);
    ASSERT_EQ(pic.keys.size(), 1u);
    EXPECT_EQ(pic.keys[0], Keyframe{});
    const Placement& look = m.symbols[static_cast<size_t>(m.findSymbol("knap"))].placements[0];
    EXPECT_EQ(look.firstFrame, 1);
    EXPECT_EQ(look.lastFrame, 1);

    // The button is the root's second placement. Its keys set x on frame 2, and y and tween on
    // frame 4; the scale, which neither mentions, must come out as 1.
    const Placement& knap = m.root().placements[1];
    ASSERT_EQ(knap.keys.size(), 2u);
    EXPECT_EQ(knap.keys[0].x, 5);
    EXPECT_EQ(knap.keys[1].frame, 4);
    EXPECT_EQ(knap.keys[1].y, 7);
    EXPECT_TRUE(knap.keys[1].tween);
    EXPECT_EQ(knap.keys[1].scaleX, 1);
}

struct ManifestCase {
    const char* title;
    std::string top;      // replaces Manifest::top when not empty
    std::string symbols;  // replaces Manifest::symbols when not empty
    // Part of one fault line. When empty, the manifest must be read without a fault.
    std::string expected;
};

// The asset name must match the picture entry that entriesFor() packs, or each case built on this
// symbol would also report an asset that is not in the archive.
const std::string kPicture =
    R"({"id": "bg", "kind": "picture", "asset": "pictures/bg.svg", "bounds": [0, 0, 100, 100]})";
// Leaves out 'frameRate' and 'stage', so that a case can append its own; with them here, the
// appended one would be a repeated key, which is a fault in itself. The sound list stays because
// the default symbols play 'Hej'.
const std::string kTop = R"("format": 1, "name": "test", "root": "root",
    "sounds": [{"class": "Hej", "asset": "sounds/hej.opus"}])";

// The body goes inside the root's object, and the brace added last closes whatever object is then
// open. A case can therefore close the root itself and begin another symbol, leaving that one
// unclosed: the empty hit area case ends its body within button 'k', and the final brace ends 'k'
// instead of the root. The clip has 10 frames, which the cases about frame 11 count on.
std::string rootClip(const std::string& body) {
    return kPicture + R"(, {"id": "root", "kind": "clip", "frames": 10, )" + body + "}";
}

// Clips c0 > c1 > ... > c{n-1}, each placing the next, the last placing the picture.
std::string chainOfClips(int n) {
    std::string text = kPicture;
    for (int i = 0; i < n; ++i) {
        // The last clip places the picture instead of a further clip. With n = 2, c0 places c1 and
        // c1 places 'bg'; the root placing c0 makes the chain root, c0, c1, bg, which is n + 2
        // symbols deep.
        std::string child = i + 1 < n ? "c" + std::to_string(i + 1) : "bg";
        text += R"(, {"id": "c)" + std::to_string(i) + R"(", "kind": "clip", "frames": 1,
            "placements": [{"symbol": ")" +
                child + R"("}]})";
    }
    return text +
           R"(, {"id": "root", "kind": "clip", "frames": 1, "placements": [{"symbol": "c0"}]})";
}

// Each case swaps in its own top, its own symbols or both, and keeps the valid half for the rest.
// A case may break more than it names: a top without a sound list leaves the root's 'Hej'
// undefined. That does no harm, as only one line has to match.
TEST(MovieReader, RefusesBadManifests) {
    // Several cases sit right at a limit. A chain of 62 clips is 64 symbols deep with the root and
    // the picture and must be read, while 63 clips make 65 and are refused. The frame count of
    // 10^12 does not fit in 32 bits, so quoting it in full shows that the range is checked before
    // the value is narrowed. 1e400 is beyond a double, so the JSON parser itself refuses it before
    // 'frames' is looked at.
    const std::vector<ManifestCase> cases = {
        {"format", R"("format": 2, "name": "test", "root": "root")", "",
         "format 2 is not supported"},
        {"no format", R"("name": "test", "root": "root")", "", "'format' is missing"},
        {"bad name", R"("format": 1, "name": "9lives", "root": "root")", "",
         "'name' '9lives' is not an identifier"},
        {"unknown key", kTop + R"(, "frmaeRate": 24)", "", "unknown key 'frmaeRate'"},
        {"frame rate type", kTop + R"(, "frameRate": "24")", "",
         "'frameRate' must be a number, not '24'"},
        {"stage size", kTop + R"(, "stage": {"width": 0, "height": 768})", "",
         "stage: 'width' is 0; it must be from 1 to 8192"},
        {"root missing", R"("format": 1, "name": "test", "root": "nope")", "",
         "'root' is 'nope', which is not a symbol of the movie"},
        {"root not a clip", R"("format": 1, "name": "test", "root": "bg")", kPicture,
         "'root' is 'bg', which is not a clip"},
        {"unknown kind", "", R"({"id": "root", "kind": "movie"})",
         "symbol 'root': 'kind' is 'movie'; it must be picture, clip or button"},
        {"duplicate id", "",
         kPicture + ", " + kPicture + R"(, {"id": "root", "kind": "clip", "frames": 1})",
         "symbol 2: the id 'bg' is used by symbol 1 already"},
        {"frames a string", "", R"({"id": "root", "kind": "clip", "frames": "ten"})",
         "symbol 'root': 'frames' must be an integer, not 'ten'"},
        {"frames a fraction", "", R"({"id": "root", "kind": "clip", "frames": 1.5})",
         "'frames' must be an integer, not 1.5"},
        {"huge frame count", "", R"({"id": "root", "kind": "clip", "frames": 1000000000000})",
         "'frames' is 1000000000000; it must be from 1 to 100000"},
        {"past 64 bits", "", R"({"id": "root", "kind": "clip", "frames": 1e400})",
         "number overflow parsing '1e400'"},
        {"picture too large", "",
         R"({"id": "bg", "kind": "picture", "asset": "pictures/bg.svg", "bounds": [0, 0, 9000, 10]},
            {"id": "root", "kind": "clip", "frames": 1})",
         "symbol 'bg': 'bounds' width is 9000; it must be from 0 to 8192"},
        {"empty hit area", "", rootClip(R"("placements": [{"symbol": "k"}]}, {"id": "k",
            "kind": "button", "hit": [0, 0, 0, 10])"),
         "symbol 'k': 'hit' is empty"},
        {"placement of nothing", "", rootClip(R"("placements": [{"symbol": "nope"}])"),
         "symbol 'root': placement 1 (symbol 'nope'): places 'nope', which is not a symbol"},
        {"run past the clip", "",
         rootClip(R"("placements": [{"symbol": "bg", "frames": [1, 11]}])"),
         "placement 1 (symbol 'bg'): frames 1..11 exceed the clip's 10 frames"},
        {"run backwards", "", rootClip(R"("placements": [{"symbol": "bg", "frames": [5, 2]}])"),
         "frames 5..2 run backwards"},
        {"key outside the run", "",
         rootClip(R"("placements": [{"symbol": "bg", "frames": [2, 4], "keys": [{"frame": 5}]}])"),
         "placement 1 (symbol 'bg'): key 1: frame 5 is outside the run 2..4"},
        {"keys unsorted", "",
         rootClip(R"("placements": [{"symbol": "bg", "keys": [{"frame": 3}, {"frame": 2}]}])"),
         "key 2: frame 2 does not come after the key before (frame 3)"},
        {"alpha", "", rootClip(R"("placements": [{"symbol": "bg", "keys": [{"alpha": 2}]}])"),
         "'alpha' is 2; it must be from 0 to 1"},
        {"color", "", rootClip(R"("placements": [{"symbol": "bg", "color": [1, 1, 1]}])"),
         "'color' must be 8 numbers"},
        {"visible type", "", rootClip(R"("placements": [{"symbol": "bg", "visible": 1}])"),
         "'visible' must be true or false, not 1"},
        {"overlapping names", "",
         rootClip(R"("placements": [{"symbol": "bg", "name": "a", "frames": [1, 5]},
                    {"symbol": "bg", "name": "b"}, {"symbol": "bg", "name": "a", "frames": [5, 9]}])"),
         "symbol 'root': placements 1 and 3 both name 'a' on frame 5"},
        {"button look with frames", "",
         rootClip(R"("placements": [{"symbol": "k"}]}, {"id": "k", "kind": "button",
            "hit": [0, 0, 10, 10], "placements": [{"symbol": "bg", "frames": [1, 1]}])"),
         "symbol 'k': placement 1 (symbol 'bg'): a button's placements have no 'frames'"},
        {"unknown action", "", rootClip(R"("actions": [{"frame": 1, "do": "jump"}])"),
         "symbol 'root': action 1: 'do' is 'jump'; it must be stop, play, gotoAndStop or "
         "gotoAndPlay"},
        {"goto without target", "", rootClip(R"("actions": [{"frame": 1, "do": "gotoAndStop"}])"),
         "action 1: 'to' is missing"},
        {"goto past the clip", "",
         rootClip(R"("actions": [{"frame": 1, "do": "gotoAndPlay", "to": 11}])"),
         "action 1: 'to' frame 11 exceeds the clip's 10 frames"},
        {"two actions on a frame", "",
         rootClip(R"("actions": [{"frame": 4, "do": "stop"}, {"frame": 4, "do": "play"}])"),
         "action 2: frame 4 has an action already (action 1)"},
        {"sound not in the library", "", rootClip(R"("sounds": [{"frame": 1, "class": "Nej"}])"),
         "symbol 'root': sound 1: sound class 'Nej' is not in the movie's sound library"},
        {"sound twice in the library",
         R"("format": 1, "name": "test", "root": "root", "sounds": [{"class": "Hej",
            "asset": "sounds/hej.opus"}, {"class": "Hej", "asset": "sounds/hej.opus"}])",
         "", "sound 'Hej': the sound class is defined twice"},
        {"sound asset not opus",
         R"("format": 1, "name": "test", "root": "root", "sounds": [{"class": "Hej",
            "asset": "sounds/hej.wav"}])",
         "", "asset name 'sounds/hej.wav' does not end in .opus"},
        {"asset named ../x", "",
         R"({"id": "bg", "kind": "picture", "asset": "../x.svg", "bounds": [0, 0, 1, 1]})",
         "symbol 'bg': asset name '../x.svg' has a '..' component"},
        {"absolute asset path", "",
         R"({"id": "bg", "kind": "picture", "asset": "/etc/x.svg", "bounds": [0, 0, 1, 1]})",
         "asset name '/etc/x.svg' is an absolute path"},
        {"backslash in an asset path", "",
         R"({"id": "bg", "kind": "picture", "asset": "pictures\\x.svg", "bounds": [0, 0, 1, 1]})",
         "asset name 'pictures\\x.svg' has a backslash"},
        {"contains itself", "", rootClip(R"("placements": [{"symbol": "root"}])"),
         "symbol 'root': contains itself: root > root"},
        {"contains itself through another", "",
         kPicture +
             R"(, {"id": "root", "kind": "clip", "frames": 1, "placements": [{"symbol": "a"}]},
            {"id": "a", "kind": "clip", "frames": 1, "placements": [{"symbol": "b"}]},
            {"id": "b", "kind": "button", "hit": [0, 0, 1, 1], "placements": [{"symbol": "a"}]})",
         "contains itself: a > b > a"},
        {"too deep", "", chainOfClips(63),
         "symbol 'root': placements nest 65 symbols deep, past the limit of 64"},
        {"not too deep", "", chainOfClips(62), ""},
    };
    for (const ManifestCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Built anew for each case, so that a half replaced by one case does not carry over to the
        // next.
        Manifest m;
        if (!c.top.empty()) {
            m.top = c.top;
        }
        if (!c.symbols.empty()) {
            m.symbols = c.symbols;
        }
        ReadResult r = readZip(entriesFor(m.text()));
        if (c.expected.empty()) {
            EXPECT_TRUE(r.ok()) << allErrors(r);
        } else {
            expectFault(r, c.expected);
        }
    }
}

// An object whose array makes `count` values in all.
std::string manyValues(size_t count) {
    // Each zero but the last is followed by a comma: a count of 4 gives 2 * 3 - 1 = 5 characters,
    // '0,0,0'. The count must be at least 2, since with 1 the unsigned length would wrap around.
    // The outer object is one value more, so a count of 1,000,000 makes 999,999 zeros, the array
    // and the object: 1,000,001 values, one past the limit.
    std::string zeros(2 * (count - 1) - 1, ',');  // "0,0,...,0": count - 1 zeros
    for (size_t i = 0; i < zeros.size(); i += 2) {
        zeros[i] = '0';
    }
    return R"({"symbols": [)" + zeros + "]}";
}

TEST(MovieReader, RefusesBadJson) {
    // Texts that hold zero bytes are built with an explicit length, because a plain literal would
    // end at the first zero and the case would test a shorter text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "movie.json is not valid JSON"},
        {"{",
         "movie.json:1:2: movie.json is not valid JSON: syntax error while parsing object key"},
        {R"({"format": 1} trailing)", "movie.json is not valid JSON"},
        {"[1, 2]", "movie.json must hold a JSON object, not an array"},
        {R"({"format": 1, "format": 1})", "has the key 'format' twice"},
        {std::string(5000, '[') + std::string(5000, ']'), "deeper than 16 levels"},
        {manyValues(1000000), "movie.json holds more than 1000000 values"},
        {"{\"name\": \"a\xff\"}", "movie.json:1:12: movie.json is not UTF-8 text"},
        {R"({"format": 1, "name": "a", "root": "r", "symbols": {}})", "'symbols' must be an array"},
        // Line ends of every editor count: a lone CR too.
        {"{\r\"format\": 1,\r  }",
         "movie.json:3:3: movie.json is not valid JSON: syntax error while parsing object key"},
        {"{\r\n\"format\": 1,\r\n\r  }", "movie.json:4:3: movie.json is not valid JSON"},
        // Other encodings say so, at the byte that shows it.
        {std::string("\xFF\xFE{\0}\0", 6),
         "movie.json:1:1: movie.json is UTF-16 text; save it as UTF-8"},
        {std::string("\0{\0}", 4), "movie.json:1:1: movie.json looks like UTF-16 text"},
        {"{\n \"name\": \"bl\xE5\"}",
         "movie.json:2:13: movie.json is not UTF-8 text: the byte 0xE5 here is not UTF-8"},
        {std::string("{\"a\"\0}", 5), "movie.json:1:5: movie.json holds a zero byte"},
    };
    for (const auto& [text, expected] : cases) {
        // Only the start of the text goes into the trace, because some of these run to thousands
        // or millions of bytes.
        SCOPED_TRACE(text.substr(0, 40));
        expectFault(readZip(entriesFor(text)), expected);
    }
}

// A value that is megabytes long is quoted in short: the report stays a few lines of text.
TEST(MovieReader, QuotesLongValuesInShort) {
    const std::string huge(2000000, '9');
    // The long run of digits stands in each place from which a message might quote it: a number, a
    // string value, a key, and text that is not valid JSON at all.
    for (const std::string& text :
         {"{\"frameRate\": 1" + huge + "}", "{\"name\": \"" + huge + "\"}", "{\"" + huge + "\": 1}",
          "[" + huge + "x]"}) {
        const ReadResult result = readZip(entriesFor(text));
        ASSERT_FALSE(result.ok());
        for (const std::string& line : result.errors) {
            // The bound covers the whole line, label and position included. The failure message
            // cuts the line as well, so that a failing run does not print megabytes.
            EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
        }
    }
}

// `marked` without its '@', and where the '@' stood: "movie.json:LINE:COLUMN", in bytes.
std::pair<std::string, std::string> unmark(std::string marked) {
    const size_t at = marked.find('@');
    const size_t lineStart =
        marked.rfind('\n', at) == std::string::npos ? 0 : marked.rfind('\n', at) + 1;
    const auto line = std::count(marked.begin(), marked.begin() + static_cast<long>(at), '\n') + 1;
    marked.erase(at, 1);
    return {marked,
            "movie.json:" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1)};
}

std::string withSymbols(const std::string& symbols) {
    Manifest m;
    m.symbols = symbols;
    return m.text();
}

// Each fault starts at the value it is about ('@' marks it), or at the object a member is
// missing from, or at the key it names; columns count bytes, as the parser's own do.
TEST(MovieReader, PutsEachManifestFaultAtTheLineAndColumnOfItsValue) {
    // The object is level 1 and the 15 brackets are levels 2 to 16, all allowed; the marked
    // bracket opens level 17. The 16 closing brackets match 15 + 1, so depth is the only fault.
    std::string depth = R"({"a": )" + std::string(15, '[') + "@[" + std::string(16, ']') + "}";
    const struct {
        const char* title;
        std::string marked;
        std::string expected;
    } cases[] = {
        {"a key after escapes and letters of two bytes",
         withSymbols(R"({"id": "bg", "kind": "picture", "asset": "pictures/bg.svg",
            "bounds": [0, 0, 1, 1], "note": "bl\u00e5 \"x\" \\ )"
                     "bl\xc3\xa5"
                     R"(", @"tint": 1},
            {"id": "root", "kind": "clip", "frames": 1})"),
         "symbol 'bg': unknown key 'tint'"},
        {"a member missing",
         withSymbols(
             R"({"id": "root", "kind": "clip", "frames": 1}, @{"id": "film", "kind": "clip"})"),
         "symbol 'film': 'frames' is missing"},
        {"an item of an array on a later line",
         withSymbols(R"({"id": "bg", "kind": "picture", "asset": "pictures/bg.svg", "bounds": [0, 0,
             @-5, 100]}, {"id": "root", "kind": "clip", "frames": 1})"),
         "symbol 'bg': 'bounds' width is -5"},
        {"an item that is not an object",
         withSymbols(rootClip(R"("placements": [{"symbol": "bg"}, @7, {"symbol": "bg"}])")),
         "symbol 'root': placement 2: a placement must be an object, not 7"},
        {"a value after a number and a literal",
         withSymbols(rootClip(R"("placements": [{"symbol": "bg",
             "keys": [{"x": -1.5e+2, "tween": null, "y": @true}]}])")),
         "symbol 'root': placement 1 (symbol 'bg'): key 1: 'y' must be a number, not a boolean"},
        {"a reference to nothing",
         withSymbols(rootClip(R"("placements": [{"symbol": "bg"}, {"symbol": @"nope"}])")),
         "symbol 'root': placement 2 (symbol 'nope'): places 'nope', which is not a symbol"},
        {"a name used twice at once",
         withSymbols(rootClip(R"("placements": [{"symbol": "bg", "name": "a", "frames": [1, 5]},
             {"symbol": "nope"}, @{"symbol": "bg", "name": "a", "frames": [5, 9]}])")),
         "symbol 'root': placements 1 and 3 both name 'a' on frame 5"},
        {"a symbol that contains itself", withSymbols(kPicture + R"(,
            @{"id": "root", "kind": "clip", "frames": 1, "placements": [{"symbol": "root"}]})"),
         "symbol 'root': contains itself: root > root"},
        {"the root",
         "{" + std::string(R"("format": 1, "name": "test", "root": @"nope",
             "symbols": [)") +
             kPicture + "]}",
         "'root' is 'nope', which is not a symbol of the movie"},
        {"a key twice", R"({"format": 1, @"format": 1})",
         "movie.json has the key 'format' twice in one object"},
        {"too deep", depth, "movie.json nests arrays and objects deeper than 16 levels"},
        {"a syntax error", "{\"format\": 1,\n  @}",
         "movie.json is not valid JSON: syntax error while parsing object key - unexpected '}'"},
        {"a line break in a string", "{\"name\": \"a@\n\"}",
         "movie.json is not valid JSON: syntax error while parsing value - invalid string: "
         "control character U+000A (LF) must be escaped"},
        {"after a byte order mark", "\xEF\xBB\xBF@[1, 2]",
         "movie.json must hold a JSON object, not an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto [text, at] = unmark(c.marked);
        // Joining position and message makes both match on the same line. The colon after the
        // column also keeps column 3 from matching 30.
        expectFault(readZip(entriesFor(text)), at + ": " + c.expected);
    }
}

TEST(MovieReader, ReportsEveryFaultOnItsOwnLineNamingTheMovie) {
    // The file label differs from the movie's name, so both are named.
    Manifest m;
    // Three faults in two symbols, expected in the order of the text and with nothing after them.
    // The run of 900 frames is judged against the 880 of 'film' itself, and the root's bad
    // 'frames' does not keep its sound from being checked. 'film' also places itself, but no line
    // for that is expected beside these.
    m.symbols = R"({"id": "film", "kind": "clip", "frames": 880,
         "placements": [{"symbol": "bg"}, {"symbol": "bg"}, {"symbol": "film", "name": "lyd",
             "frames": [1, 900]}]},
        {"id": "bg", "kind": "picture", "asset": "pictures/bg.svg", "bounds": [0, 0, 1, 1]},
        {"id": "root", "kind": "clip", "frames": "x", "sounds": [{"frame": 1, "class": "Nej"}]})";
    ReadResult r = readZip(entriesFor(m.text()), "scenes/hdialyse1.reel");
    ASSERT_FALSE(r.ok());
    // The whole report is compared, so a fault reported twice or an extra line fails the test too.
    EXPECT_EQ(
        allErrors(r),
        "scenes/hdialyse1.reel (movie 'test'): movie.json:5:24: symbol 'film': placement 3 "
        "('lyd'): frames 1..900 exceed the clip's 880 frames\n"
        "scenes/hdialyse1.reel (movie 'test'): movie.json:7:50: symbol 'root': 'frames' must "
        "be an integer, not 'x'\n"
        "scenes/hdialyse1.reel (movie 'test'): movie.json:7:88: symbol 'root': sound 1: sound "
        "class 'Nej' is not in the movie's sound library\n");
}

TEST(MovieReader, KeepsAHugeReportBounded) {
    std::string placements;
    for (int i = 0; i < 5000; ++i) {
        placements += std::string(i ? "," : "") + R"({"symbol": "nope"})";
    }
    Manifest m;
    m.symbols = rootClip(R"("placements": [)" + placements + "]");
    ReadResult r = readZip(entriesFor(m.text()));
    ASSERT_FALSE(r.ok());
    // 5,000 placements of an unknown symbol would be 5,000 faults. The report keeps the first 100
    // and adds one closing line, which makes 101.
    EXPECT_EQ(r.errors.size(), 101u);
    EXPECT_EQ(r.errors.back(), "test.reel: stopped after 100 faults; there may be more");
}

TEST(MovieReader, RefusesBadArchives) {
    const std::string valid = makeZip(entriesFor(Manifest{}.text()));
    // The manifest's text does not matter here, since its entry is erased on the next line; what
    // is left is an archive of the picture and the sound.
    std::vector<ZipEntry> withoutManifest = entriesFor("");
    withoutManifest.erase(withoutManifest.begin());
    std::vector<ZipEntry> twice = entriesFor(Manifest{}.text());
    twice.push_back(ZipEntry::stored("pictures/bg.svg", kSvg));
    std::vector<ZipEntry> manyEntries = entriesFor(Manifest{}.text());
    // Together with the three usual entries this makes 4,103, past the 4,096 allowed.
    for (int i = 0; i < 4100; ++i) {
        manyEntries.push_back(ZipEntry::stored("e" + std::to_string(i), ""));
    }
    std::vector<ZipEntry> noPicture = entriesFor(Manifest{}.text());
    noPicture.erase(noPicture.begin() + 1);
    Manifest selfPlacing;
    selfPlacing.symbols = R"({"id": "root", "kind": "clip", "frames": 1,
        "placements": [{"symbol": "root"}]})";
    const std::string loop = selfPlacing.text();
    ZipEntry shrunk = ZipEntry::stored("pictures/bg.svg", kSvg);
    // Only the method in the entry changes; its name and bytes stay those of the valid picture.
    shrunk.method = 12;
    // Deflated data that ends after 100 bytes, under headers that claim 1000.
    ZipEntry claimsMore = ZipEntry::zeroBomb("pictures/bg.svg", 100, 1000);
    // The checksum fits the 100 zero bytes that really come out, so the wrong length is what the
    // reader has to notice, not a bad checksum.
    claimsMore.crc = test::crc32(std::string(100, '\0'));
    ZipEntry link = ZipEntry::stored("pictures/bg.svg", "/etc/passwd");
    // In octal Unix modes 0120000 marks a symbolic link and 0777 is its permissions. The entry's
    // bytes are then the path the link leads to, not a picture.
    link.unixMode = 0120777;

    // The bytes go straight to readMovie(), as some are no archive at all. Cutting a single byte
    // off a valid one is enough for a refusal, because a zip file is found through the record at
    // its very end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not a zip at all", "not a movie file: not a zip archive"},
        {"", "not a movie file: the file is empty"},
        {valid.substr(0, valid.size() / 2), "not a movie file"},
        {valid.substr(0, valid.size() - 1), "not a movie file"},
        {makeZip({}), "movie.json is missing"},
        {makeZip(withoutManifest), "movie.json is missing"},
        {makeZip(noPicture), "symbol 'bg': asset 'pictures/bg.svg' is not in the archive"},
        {makeZip(twice), "entry 'pictures/bg.svg': the name is in the archive twice"},
        {makeZip(manyEntries), "the archive has 4103 entries; at most 4096 are allowed"},
        {makeZip({ZipEntry::stored("movie.json", Manifest{}.text()), ZipEntry::stored("../x", "")}),
         "entry '../x': the name has a '..' component"},
        {makeZip({ZipEntry::stored("movie.json", Manifest{}.text()),
                  ZipEntry::stored("/etc/passwd", "")}),
         "entry '/etc/passwd': the name is an absolute path"},
        {makeZip({ZipEntry::stored("movie.json", Manifest{}.text()), shrunk}),
         "entry 'pictures/bg.svg': uses compression method 12"},
        {makeZip({ZipEntry::stored("movie.json", Manifest{}.text()), claimsMore,
                  ZipEntry::stored("sounds/hej.opus", "OggS")}),
         "asset 'pictures/bg.svg' holds 100 bytes, fewer than the 1000 its header declares"},
        {makeZip({ZipEntry::stored("movie.json", Manifest{}.text()), link,
                  ZipEntry::stored("sounds/hej.opus", "OggS")}),
         "entry 'pictures/bg.svg': is a link; a movie holds plain files only"},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(expected);
        expectFault(readMovie(bytes, "test.reel"), expected);
    }
}

// A list past the bound is that one fault: the root is not then looked for in it.
TEST(MovieReader, TooManySymbolsIsOneFault) {
    Manifest many;
    // The base manifest has four symbols, so 20,038 more make the 20,042 in the message. The added
    // clips have no 'frames', a fault for each if they were looked at; the comparison with a list
    // of one shows that they are not. The position is that of the array's opening bracket.
    for (int i = 0; i < 20038; ++i) {
        many.symbols += ", {\"id\": \"s" + std::to_string(i) + "\", \"kind\": \"clip\"}";
    }
    const ReadResult r = readZip(entriesFor(many.text()));
    EXPECT_EQ(r.errors, std::vector<std::string>{"test.reel: movie.json:3:78: 'symbols' has 20042 "
                                                 "items; at most 20000 are allowed"});
}

TEST(MovieReader, ReadsZip64ArchivesAndSaysWhatIsWrongWithOthersOnce) {
    ReadResult wide = readMovie(makeZip(entriesFor(Manifest{}.text()), true), "test.reel");
    EXPECT_TRUE(wide.ok()) << allErrors(wide);

    // A folder zipped with its name: where its movie.json is, and what to do.
    std::vector<ZipEntry> nested;
    // Taken by value because the name is changed. Each entry moves under 'ex/', as when the folder
    // itself is zipped instead of its contents.
    for (ZipEntry e : entriesFor(Manifest{}.text())) {
        e.name = "ex/" + e.name;
        nested.push_back(e);
    }
    ReadResult folder = readZip(nested);
    // Exactly one error: the assets, which have moved along with the manifest, must not be
    // reported as well.
    ASSERT_EQ(folder.errors.size(), 1u) << allErrors(folder);
    EXPECT_NE(folder.errors[0].find("movie.json is missing at the top of the archive; it is "
                                    "'ex/movie.json': zip what is inside the folder"),
              std::string::npos)
        << folder.errors[0];

    // An entry in a method the reader cannot inflate is that one fault, not also "missing".
    for (const std::string name : {"movie.json", "pictures/bg.svg"}) {
        std::vector<ZipEntry> entries = entriesFor(Manifest{}.text());
        for (ZipEntry& e : entries) {
            if (e.name == name) {
                e.method = 12;  // bzip2
            }
        }
        ReadResult r = readZip(entries);
        ASSERT_EQ(r.errors.size(), 1u) << allErrors(r);
        EXPECT_NE(r.errors[0].find("entry '" + name + "': uses compression method 12"),
                  std::string::npos)
            << r.errors[0];
    }
}

TEST(MovieReader, RefusesEntriesThatInflatePastTheLimitsQuickly) {
    // 100 * 2^20 is the 104,857,600 quoted in the first message, against a limit of 64 MiB, or
    // 67,108,864 bytes.
    constexpr uint32_t kHundredMiB = 100u << 20;
    // The clock starts before the archives are made, so the five seconds cover packing as well as
    // the three reads.
    const auto start = std::chrono::steady_clock::now();
    std::vector<ZipEntry> honest = entriesFor(Manifest{}.text());
    // The header tells the true size here, so the limit of 64 MiB is what refuses the entry. The
    // next two declare 1,000 bytes, which is within the limit, and are refused for inflating past
    // what they declare.
    honest[1] = ZipEntry::zeroBomb("pictures/bg.svg", kHundredMiB, kHundredMiB);
    expectFault(readZip(honest),
                "entry 'pictures/bg.svg': holds 104857600 bytes, more than 64 MiB");

    // Headers that claim a thousand bytes: the reader counts what inflates and stops.
    std::vector<ZipEntry> lying = entriesFor(Manifest{}.text());
    lying[1] = ZipEntry::zeroBomb("pictures/bg.svg", kHundredMiB, 1000);
    expectFault(readZip(lying),
                "symbol 'bg': asset 'pictures/bg.svg' inflates past the 1000 bytes its header "
                "declares");

    std::vector<ZipEntry> bigManifest = entriesFor("");
    // The manifest is read before any asset is known, so it needs the same guard tested on its
    // own.
    bigManifest[0] = ZipEntry::zeroBomb("movie.json", kHundredMiB, 1000);
    expectFault(readZip(bigManifest),
                "movie.json inflates past the 1000 bytes its header declares");

    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(MovieReader, ReadsTheExampleFolderAndWritesItBack) {
    ReadResult folder = readMovieFolder(kExample);
    ASSERT_TRUE(folder.ok()) << allErrors(folder);
    EXPECT_EQ(folder.movie->name, "example");
    EXPECT_EQ(folder.movie->assets.size(), 4u);

    // Nothing in the test creates the movie_reader_test directory, so the write has to succeed
    // even where the parent folder does not exist yet.
    const auto file = std::filesystem::path(testing::TempDir()) / "movie_reader_test" / "ex.reel";
    ASSERT_EQ(writeMovieFile(*folder.movie, file), "");
    ReadResult back = readMovieFile(file);
    ASSERT_TRUE(back.ok()) << allErrors(back);
    EXPECT_EQ(back.movie->fileBytes, std::filesystem::file_size(file));
    EXPECT_EQ(back.movie->symbols, folder.movie->symbols);
    EXPECT_EQ(back.movie->soundLibrary, folder.movie->soundLibrary);
    // Equal sizes, together with each name of the folder being found below, mean that the two sets
    // of names are the same.
    ASSERT_EQ(back.movie->assets.size(), folder.movie->assets.size());
    for (const auto& [name, bytes] : folder.movie->assets) {
        ASSERT_TRUE(back.movie->assets.contains(name)) << name;
        // The assets are held through pointers, and the movie read back has its own copies, so the
        // contents are compared, not the pointers.
        EXPECT_EQ(*back.movie->assets.at(name), *bytes) << name;
    }
}

Keyframe key(int frame, double x, double y) {
    Keyframe k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    return k;
}

Placement placed(int symbol, std::string name, int first, int last) {
    Placement p;
    p.symbol = symbol;
    p.name = std::move(name);
    p.firstFrame = first;
    p.lastFrame = last;
    // The same single plain key at the first frame that the reader gives to a placement without
    // keys.
    p.keys = {key(first, 0, 0)};
    return p;
}

// A valid movie that sets the fields a manifest can carry, mostly to values other than their
// defaults, so that one lost in writing or reading shows up in the comparison.
// WritesNoInvalidMovie starts from it too and spoils one thing at a time, so it has to stay valid.
Movie everyFeature() {
    Movie m;
    m.name = "every";
    m.frameRate = 12.5;
    m.stageWidth = 800;
    m.stageHeight = 600;
    m.soundLibrary["Lyd"] = "sounds/lyd.opus";
    // The length is given because the bytes hold a zero: 4 letters and 3 further bytes make 7,
    // where a plain literal would stop after 'OggS'.
    m.assets["sounds/lyd.opus"] = std::make_shared<const std::string>("OggS\0\1\2", 7);
    m.assets["pictures/p.svg"] = std::make_shared<const std::string>(kSvg);

    Symbol picture;
    picture.id = "p";
    picture.kind = SymbolKind::Picture;
    picture.asset = "pictures/p.svg";
    picture.bounds = {-1.25, 2, 30.5, 40};

    Symbol button;
    button.id = "b";
    button.kind = SymbolKind::Button;
    button.hitArea = {0, 0, 10, 20};
    button.placements.push_back(placed(0, "look", 1, 1));
    button.placements[0].keys = {key(1, 3, 4)};

    // The kind is left at Symbol's default, which has to be the clip kind, as only a clip may be
    // the root.
    Symbol root;
    root.id = "root";
    root.className = "Root_2";
    root.frameCount = 30;
    Placement moving = placed(0, "", 2, 20);
    // 0.1 and 1/3 have no exact binary form. They are later compared with ==, so they come back
    // equal only if the manifest is written with enough digits to restore the same double.
    moving.keys = {key(2, 0.1, -7), key(20, 1e5, 1.0 / 3)};
    moving.keys[0].scaleX = 2;
    moving.keys[0].scaleY = 0.5;
    moving.keys[0].rotation = 45;
    moving.keys[0].alpha = 0.25;
    moving.keys[0].tween = true;
    moving.visible = false;
    moving.takesTaps = false;
    moving.color = ColorTransform{0, 0.5, 1, 1, 255, -10, 3, 0};
    root.placements = {moving, placed(1, "knap", 1, 30)};
    // Play and Stop keep the target 0, as only the two goto kinds take a frame to go to. The
    // targets used are the clip's first and last frames, both ends of what is allowed.
    root.actions = {{5, FrameActionKind::GotoAndPlay, 1},
                    {10, FrameActionKind::GotoAndStop, 30},
                    {29, FrameActionKind::Play, 0},
                    {30, FrameActionKind::Stop, 0}};
    // The same sound twice on one frame is valid and must come back as two entries, unlike two
    // actions on one frame, which the reader refuses.
    root.sounds = {{1, "Lyd"}, {1, "Lyd"}};

    // The order gives the symbols their indexes: placed(0, ...) means the picture, placed(1, ...)
    // the button, and the root is 2. WritesNoInvalidMovie also reaches for symbols 0 and 2.
    m.symbols = {picture, button, root};
    m.rootSymbol = 2;
    return m;
}

TEST(MovieReader, WritesAndReadsBackEveryFeature) {
    const Movie movie = everyFeature();
    // The movie comes from code and not from a file, so fileBytes is left out of the comparison
    // below.
    const auto file = std::filesystem::path(testing::TempDir()) / "movie_reader_every.reel";
    ASSERT_EQ(writeMovieFile(movie, file), "");
    ReadResult r = readMovieFile(file);
    ASSERT_TRUE(r.ok()) << allErrors(r);
    const Movie& back = *r.movie;
    EXPECT_EQ(back.name, movie.name);
    EXPECT_EQ(back.frameRate, movie.frameRate);
    EXPECT_EQ(back.stageWidth, movie.stageWidth);
    EXPECT_EQ(back.stageHeight, movie.stageHeight);
    EXPECT_EQ(back.rootSymbol, movie.rootSymbol);
    EXPECT_EQ(back.symbols, movie.symbols);
    EXPECT_EQ(back.soundLibrary, movie.soundLibrary);
    EXPECT_EQ(*back.assets.at("sounds/lyd.opus"), *movie.assets.at("sounds/lyd.opus"));
}

TEST(MovieReader, WritesNoInvalidMovie) {
    const auto file = std::filesystem::path(testing::TempDir()) / "movie_reader_invalid.reel";
    // Removes what an earlier run may have left, since the check that no file exists would
    // otherwise fail for the wrong reason.
    std::filesystem::remove(file);
    struct Case {
        const char* title;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(Movie&);
        std::string expected;
    };
    // The expected faults are in the reader's own words, so a movie spoiled in memory is reported
    // as its manifest or archive would be. Index 7 is past the three symbols and -1 is before
    // them; neither has an id to write, hence the empty name in both messages. JSON has no NaN,
    // and the bound that holds one turns up as a null.
    const std::vector<Case> cases = {
        {"dangling placement", [](Movie& m) { m.symbols[2].placements[0].symbol = 7; },
         "placement 1: 'symbol' '' is not an identifier"},
        {"missing asset", [](Movie& m) { m.assets.erase("pictures/p.svg"); },
         "asset 'pictures/p.svg' is not in the archive"},
        {"unsafe asset name",
         [](Movie& m) { m.assets["../evil"] = std::make_shared<const std::string>("x"); },
         "entry '../evil': the name has a '..' component"},
        {"not a number", [](Movie& m) { m.symbols[0].bounds.x = std::nan(""); },
         "'bounds' x must be a number, not a null"},
        {"no root", [](Movie& m) { m.rootSymbol = -1; }, "'root' '' is not an identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh movie for each case, so that only one thing is wrong at a time.
        Movie movie = everyFeature();
        c.spoil(movie);
        std::string fault = writeMovieFile(movie, file);
        EXPECT_NE(fault.find(c.expected), std::string::npos) << fault;
        // A refused movie must leave no file behind, not even an empty or partial one.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(MovieReader, FolderFaultsNameTheFolder) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "movie_reader_folder";
    // The steps below build on each other in this folder: first no manifest, then a bad one, then
    // a good one whose assets are not there. It therefore has to start out empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "pictures");
    expectFault(readMovieFolder(folder), "movie.json is missing", folder.string());
    // The manifest's faults name the file to edit: the folder's movie.json, line and column.
    const auto [text, at] = unmark("{\"format\": 1,\n \"name\": @7}");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the folder is read. Opening the file again below empties it first, and the good manifest
    // replaces this one.
    std::ofstream(folder / "movie.json") << text;
    expectFault(readMovieFolder(folder), at + ": 'name' must be a string, not 7", folder.string());
    std::ofstream(folder / "movie.json") << Manifest{}.text();
    // A directory with the sound's name: it exists, but it is not a file, and must be reported
    // just like the picture, which is not there at all.
    std::filesystem::create_directories(folder / "sounds" / "hej.opus");
    ReadResult r = readMovieFolder(folder);
    expectFault(r, "symbol 'bg': asset 'pictures/bg.svg' is not in the folder", folder.string());
    expectFault(r, "sound 'Hej': asset 'sounds/hej.opus' is not in the folder", folder.string());
    expectFault(readMovieFolder(folder / "nothing"), "is not a folder",
                (folder / "nothing").string());
    expectFault(readMovieFile(folder / "nothing.reel"), "the file cannot be read",
                (folder / "nothing.reel").string());
}

// Every cut of a valid file is refused cleanly: no crash, no hang, one fault at least.
TEST(MovieReader, RefusesEveryPrefixOfAValidFile) {
    ReadResult folder = readMovieFolder(kExample);
    ASSERT_TRUE(folder.ok()) << allErrors(folder);
    const auto file = std::filesystem::path(testing::TempDir()) / "movie_reader_prefix.reel";
    ASSERT_EQ(writeMovieFile(*folder.movie, file), "");
    const std::string bytes = readAll(file);
    // Starts at 0, the empty input, and stops one byte short of the whole file, so each proper
    // prefix is tried once.
    for (size_t size = 0; size < bytes.size(); ++size) {
        ReadResult r = readMovie(std::string_view(bytes).substr(0, size), "cut.reel");
        ASSERT_FALSE(r.ok()) << size;
        ASSERT_FALSE(r.errors.empty()) << size;
    }
    // The uncut bytes must be read, which shows that the refusals above come from the cut and not
    // from the file.
    EXPECT_TRUE(readMovie(bytes, "whole.reel").ok());
}

}  // namespace
}  // namespace reel
