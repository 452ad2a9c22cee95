#pragma once

// Where each value of movie.json stands in its text, so that a fault about a value can say
// "movie.json:LINE:COLUMN". Private to the manifest code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/movie/movie_manifest.h"

namespace reel::manifest {

using Json = nlohmann::json;

using Position = ManifestPosition;

// "movie.json:12:5", or "movie.json" alone when the position is not known.
std::string positionText(Position position);

// The position of the byte at `offset` of `text` (offset == size: just past the end).
Position positionOf(std::string_view text, size_t offset);

// The positions of the nodes of one finished document, keyed by the node's address: nodes of a
// nlohmann document keep their address once their array is complete (arrays and objects hold
// their items on the heap, so moving a node does not move its items), and the builder adds a
// node only then. Sorted on the first look-up, so a manifest without faults never pays for it.
class Positions {
  public:
    // `key` is where the member's key stands, for a value inside an object.
    void add(const Json* node, Position value, Position key) {
        m_entries.push_back({node, value, key});
        m_sorted = false;
    }

    Position of(const Json& node) const;
    // The position of the key of the object member whose value is `member`.
    Position keyOf(const Json& member) const;

  private:
    struct Entry {
        const Json* node;
        Position value;
        Position key;
    };
    const Entry* find(const Json& node) const;

    mutable std::vector<Entry> m_entries;
    mutable bool m_sorted = true;
};

// Follows the parser through the text. Each event of a SAX parser comes right after it has read
// one token, and between two tokens there is only whitespace and the separators ',' and ':', so
// the token of an event starts at the first other byte after the token before. One look at each
// byte, beside the parser's own reading; no allocation, and never past the end of the text,
// whatever it holds.
class TokenCursor {
  public:
    explicit TokenCursor(std::string_view text);

    // Where the next token starts.
    Position next();

    // Step over the token at the cursor: a fixed number of bytes ('{', "true", ...), a string
    // with its quotes, or a number.
    void skip(size_t bytes);
    void skipString();
    void skipNumber();

  private:
    std::string_view m_text;
    size_t m_at = 0;
    size_t m_lineStart = 0;
    uint32_t m_line = 1;
};

}  // namespace reel::manifest
