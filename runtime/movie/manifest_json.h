#pragma once

// The JSON side of reading movie.json, private to the manifest code: a document builder that
// keeps within the budgets, and the checks that read each field with its own message.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/movie/manifest_positions.h"
#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"

namespace reel::manifest {

// Builds the document as nlohmann's own DOM parser does, and records where each value stands
// in the text (Positions). Refuses nesting past kJsonDepth and more than kJsonValues values (a
// 16 MiB manifest of "[[[[..." or "{},{},..." would otherwise take over half a gigabyte as
// nodes), and duplicate object keys (of which only one value would silently be kept). The
// positions cost one entry per value, within the same bound.
class BoundedDomBuilder {
  public:
    BoundedDomBuilder(Json& root, std::string_view text)
        : m_root(root), m_text(text), m_cursor(text) {}

    bool null() { return scalar(nullptr, 4); }
    bool boolean(bool value) { return scalar(value, value ? 4 : 5); }
    bool number_integer(Json::number_integer_t value) { return number(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return number(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        return number(value);
    }
    bool string(Json::string_t& value);
    bool binary(Json::binary_t& value) { return scalar(std::move(value), 0); }

    bool start_object(std::size_t size);
    bool key(Json::string_t& name);
    bool end_object();
    bool start_array(std::size_t size);
    bool end_array();

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error);

    // The fault that stopped the parse, with its position: empty when there was none.
    const std::string& error() const { return m_error; }

    // The positions of the document's values, complete once the parse has succeeded.
    Positions& positions() { return m_positions; }

  private:
    template <typename Value>
    bool scalar(Value&& value, size_t bytes) {
        const Position at = m_cursor.next();
        m_cursor.skip(bytes);
        return count(at) && put(Json(std::forward<Value>(value)), at);
    }
    template <typename Value>
    bool number(Value value) {
        const Position at = m_cursor.next();
        m_cursor.skipNumber();
        return count(at) && put(Json(value), at);
    }
    bool count(Position at);
    bool enter(Position at);
    // Adds `value` where the document is at (the root, the next item of an array, the member
    // whose key came last) and returns it.
    Json* put(Json&& value, Position at);
    void fail(Position at, std::string_view message);

    Json& m_root;
    std::string_view m_text;
    TokenCursor m_cursor;
    Positions m_positions;
    std::vector<Json*> m_open;  // the arrays and objects being filled, innermost last
    Json* m_member = nullptr;   // the member of the innermost object whose key came last
    Position m_memberKey;
    // Positions of the items of the open arrays, in order: an item's address is final only
    // once its array is complete.
    std::vector<Position> m_itemPositions;
    std::vector<std::set<std::string>> m_keys;
    int m_depth = 0;
    size_t m_values = 0;
    std::string m_error;
};

std::string formatNumber(double value);

// How a value that has the wrong type is named in a message.
std::string describe(const Json& value);

// `more` after `place` and a colon, or either alone when the other is empty.
std::string join(std::string_view place, std::string_view more);

// How a symbol is named in a message: by its id, or by its position while the id is unknown.
std::string symbolPlace(const Movie& movie, size_t index);

// The checks shared by every part of the manifest: each getter reports its own fault, at the
// position of the value it reads, and returns nothing, so the callers read as a list of fields.
class Checker {
  public:
    Checker(Faults& faults, const Positions& positions)
        : m_faults(faults), m_positions(positions) {}

    // "movie.json:LINE:COLUMN" of `node`, then `place`.
    std::string where(const Json& node, std::string_view place) const;

    // A fault about `node` (a value, or the object a member is missing from).
    void fault(const Json& node, std::string_view place, std::string_view message) {
        m_faults.add(where(node, place), message);
    }

    bool isObject(const Json& value, std::string_view place, std::string_view what);

    // Faults at the keys that are not `allowed`.
    void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                   std::string_view place);

    // The value of `key`, or null when it is absent (a fault at the object if `required`).
    const Json* field(const Json& object, const char* key, std::string_view place, bool required);

    std::optional<int64_t> integer(const Json& value, std::string_view place, std::string_view what,
                                   int64_t low, int64_t high);

    std::optional<double> number(const Json& value, std::string_view place, std::string_view what,
                                 double low, double high);

    std::optional<bool> boolean(const Json& value, std::string_view place, std::string_view what);

    const std::string* string(const Json& value, std::string_view place, std::string_view what);

    std::optional<std::string> identifier(const Json& value, std::string_view place,
                                          std::string_view what);

    // A relative asset path ending in `ending`.
    std::optional<std::string> assetName(const Json& value, std::string_view place,
                                         std::string_view ending);

    // An array of at most `maxCount` items.
    const Json* array(const Json& value, std::string_view place, std::string_view what,
                      size_t maxCount);

    // [x, y, width, height] with 0 < width, height <= kPictureSize.
    std::optional<Rect> rect(const Json& value, std::string_view place, std::string_view what);

  private:
    Faults& m_faults;
    const Positions& m_positions;
};

}  // namespace reel::manifest
