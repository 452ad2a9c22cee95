// The positions the manifest's document builder records: every value's must be the first byte of
// its token, however the text between tokens is laid out, or a fault would point beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/movie/manifest_json.h"

namespace reel::manifest {
namespace {

// The byte offset of `at` in `text`, whose lines end in "\r\n", "\n" or "\r".
size_t offsetOf(std::string_view text, Position at) {
    size_t lineStart = 0;
    for (uint32_t line = 1; line < at.line; ++line) {
        lineStart = text.find_first_of("\r\n", lineStart);
        lineStart += text.substr(lineStart, 2) == "\r\n" ? 2 : 1;
    }
    return lineStart + at.column - 1;
}

// What the token of `node` may start with.
bool startsLike(const Json& node, char first) {
    switch (node.type()) {
        case Json::value_t::object:
            return first == '{';
        case Json::value_t::array:
            return first == '[';
        case Json::value_t::string:
            return first == '"';
        case Json::value_t::boolean:
            return first == (node.get<bool>() ? 't' : 'f');
        case Json::value_t::null:
            return first == 'n';
        default:
            return first == '-' || (first >= '0' && first <= '9');
    }
}

void expectEveryTokenStart(std::string_view text, const Positions& positions, const Json& node,
                           const std::string& path) {
    const Position at = positions.of(node);
    ASSERT_GT(at.line, 0u) << path;
    const size_t offset = offsetOf(text, at);
    ASSERT_LT(offset, text.size()) << path;
    EXPECT_TRUE(startsLike(node, text[offset]))
        << path << " at " << positionText(at) << ": " << text.substr(offset, 20);
    if (node.is_object()) {
        for (const auto& item : node.items()) {
            const size_t key = offsetOf(text, positions.keyOf(item.value()));
            EXPECT_EQ(text.substr(key, 1), "\"") << path << "/" << item.key();
            expectEveryTokenStart(text, positions, item.value(), path + "/" + item.key());
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            expectEveryTokenStart(text, positions, node[i], path + "/" + std::to_string(i));
        }
    }
}

TEST(ManifestPositions, EveryValueStartsWhereItsTokenStarts) {
    std::ifstream example(std::filesystem::path(REEL_TEST_DATA).parent_path().parent_path() /
                          "docs" / "example" / "movie.json");
    std::stringstream exampleText;
    exampleText << example.rdbuf();
    const std::string texts[] = {
        exampleText.str(),
        // Strings whose escapes hold quotes and backslashes, keys among them.
        R"({"a\"b": "\\", "c": ["\"", "\\\"", "x\u00e5\\\\"], "\\": {"\"\\\"": "\/"}})",
        // Numbers of every shape next to separators, literals, empty containers.
        "[-0.5e+10,1E3,0,-7,[],[[]],{},{\"k\":[true,false,null]},12345678901234567890]",
        // Line breaks of both kinds, tabs, spaces everywhere, a byte order mark.
        "\xEF\xBB\xBF{\r\n\t\"a\" :\r\n [ 1 ,\n\n  2\t]\t,\"b\"\n:\n\"c\"\r\n}\n",
        // Lines that end in a lone CR, and CRs between CRLFs.
        "{\r\"a\":\r\r[1,\r\n\r2],\r\"b\"\r:\r\"c\"}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        Json root;
        BoundedDomBuilder builder(root, text);
        ASSERT_TRUE(Json::sax_parse(text.begin(), text.end(), &builder)) << builder.error();
        expectEveryTokenStart(text, builder.positions(), root, "");
    }
}

}  // namespace
}  // namespace reel::manifest
