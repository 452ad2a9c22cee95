/*
 * Turns the parser's events into a Json tree with a text position for its values, then reads typed
 * fields out of that tree. BoundedDomBuilder gets the events in text order and moves its cursor
 * over the same tokens, so each handler must consume exactly its own token; returning false ends
 * the parse. Checker then looks positions up by the node it is given, so callers must pass
 * references into the built tree, not copies. A failed check adds a fault and returns nothing,
 * which lets the caller go on to the next field.
 */
#include "runtime/movie/manifest_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/movie/movie_names.h"

namespace reel::manifest {

namespace {

// The parser quotes what it read ("last read: '...'", "number overflow parsing '...'"), which
// may be a whole megabyte-long number: each quotation is cut short.
std::string shortenQuotes(const std::string& text) {
    constexpr size_t kQuoted = 40;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('\'', at);
        // When no quote opens, `close` takes the same npos, so the one test below covers both that
        // and a quote left open; either way the rest is copied as it is.
        const size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
        if (close == std::string::npos) {
            out.append(text, at);
            break;
        }
        out.append(text, at, open - at);
        const std::string_view quoted(text.data() + open + 1, close - open - 1);
        out += '\'';
        out += quoted.substr(0, kQuoted);
        out += quoted.size() > kQuoted ? "...'" : "'";
        at = close + 1;
    }
    return out;
}

}  // namespace

// The cursor skips the string as it is written in the text, because escapes make the source longer
// than `value`.
bool BoundedDomBuilder::string(Json::string_t& value) {
    const Position at = m_cursor.next();
    m_cursor.skipString();
    return count(at) && put(Json(value), at);
}

bool BoundedDomBuilder::start_object(std::size_t /*size*/) {
    const Position at = m_cursor.next();
    m_cursor.skip(1);
    if (!enter(at)) {
        return false;
    }
    // The pointer stays good while the container is open: its parent can only grow, and so move
    // its items, once this one has closed.
    m_open.push_back(put(Json(Json::value_t::object), at));
    // Only objects have a key set; arrays push none, so end_array must pop none. The last set is
    // thus the innermost object's whenever a key arrives.
    m_keys.emplace_back();
    return true;
}

bool BoundedDomBuilder::key(Json::string_t& name) {
    const Position at = m_cursor.next();
    m_cursor.skipString();
    // Checked before the member is looked up, since operator[] would hand back the existing member
    // and the second value would overwrite the first.
    if (!m_keys.back().insert(name).second) {
        fail(at, "movie.json has the key " + inQuotes(name) + " twice in one object");
        return false;
    }
    // Creates the member as null; the value event that follows fills it through put, which also
    // records the key's position kept here.
    m_member = &(*m_open.back())[name];
    m_memberKey = at;
    return true;
}

// Members had their positions recorded as they were put, so closing an object only moves the
// cursor past the brace and drops the object's state.
bool BoundedDomBuilder::end_object() {
    m_cursor.next();
    m_cursor.skip(1);
    --m_depth;
    m_keys.pop_back();
    m_open.pop_back();
    return true;
}

bool BoundedDomBuilder::start_array(std::size_t /*size*/) {
    const Position at = m_cursor.next();
    m_cursor.skip(1);
    if (!enter(at)) {
        return false;
    }
    m_open.push_back(put(Json(Json::value_t::array), at));
    return true;
}

bool BoundedDomBuilder::end_array() {
    m_cursor.next();
    m_cursor.skip(1);
    --m_depth;
    // The array is complete: its items stay where they are now.
    const Json::array_t& items = m_open.back()->get_ref<const Json::array_t&>();
    // Nested arrays have already removed their entries, so this array's are the last ones. In [1,
    // [2, 3]] the inner close sees four entries (1, the inner array, 2, 3) and starts at 4 - 2 =
    // 2; it leaves two for the outer close, which starts at 0.
    const size_t first = m_itemPositions.size() - items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        m_positions.add(&items[i], m_itemPositions[first + i], {});
    }
    m_itemPositions.resize(first);
    m_open.pop_back();
    return true;
}

bool BoundedDomBuilder::parse_error(std::size_t position, const std::string& /*token*/,
                                    const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag
    // and the position, which leads the line as for every other fault.
    std::string text = error.what();
    // Each part is cut only where it is found: a number overflow arrives here with a tag but no
    // line and column.
    size_t tagEnd = text.find("] ");
    if (text.starts_with("[json.exception.") && tagEnd != std::string::npos) {
        text.erase(0, tagEnd + 2);
    }
    size_t positionEnd = text.find(": ");
    if (text.starts_with("parse error at line ") && positionEnd != std::string::npos) {
        text.erase(0, positionEnd + 2);
    }
    // `position` counts the bytes read, the one that failed (or the end) included.
    fail(positionOf(m_text, position > 0 ? position - 1 : 0),
         "movie.json is not valid JSON: " + shortenQuotes(text));
    return false;
}

// Counts scalars, arrays and objects, but not keys. The value that reaches the limit exactly is
// still accepted; the next one is refused.
bool BoundedDomBuilder::count(Position at) {
    if (++m_values > limits::kJsonValues) {
        fail(at, "movie.json holds more than " + std::to_string(limits::kJsonValues) + " values");
        return false;
    }
    return true;
}

bool BoundedDomBuilder::enter(Position at) {
    if (!count(at)) {
        return false;
    }
    // m_depth is the number of containers already open, so it is compared before it grows: with a
    // limit of 2, the third "[" of "[[[" would be refused. The caller must not open the container
    // after a false, as only an entered one is closed again.
    if (m_depth >= limits::kJsonDepth) {
        fail(at, "movie.json nests arrays and objects deeper than " +
                     std::to_string(limits::kJsonDepth) + " levels");
        return false;
    }
    ++m_depth;
    return true;
}

// Never returns null, so the scalar handlers can use the result as their success value. Where the
// value goes depends on the innermost open container, or on there being none for the root.
Json* BoundedDomBuilder::put(Json&& value, Position at) {
    if (m_open.empty()) {
        m_root = std::move(value);
        m_positions.add(&m_root, at, {});
        return &m_root;
    }
    Json& parent = *m_open.back();
    if (parent.is_array()) {
        Json::array_t& items = parent.get_ref<Json::array_t&>();
        items.push_back(std::move(value));
        // Only the position is kept for now: the next push_back may move the items, so end_array
        // pairs positions with addresses.
        m_itemPositions.push_back(at);
        return &items.back();
    }
    *m_member = std::move(value);
    m_positions.add(m_member, at, m_memberKey);
    return m_member;
}

// Keeps a single message. Every caller returns false straight after, so the parse ends with the
// fault that stopped it.
void BoundedDomBuilder::fail(Position at, std::string_view message) {
    m_error = positionText(at) + ": " + std::string(message);
}

// %g keeps six significant digits and drops trailing zeros: 0.5 stays "0.5", 1234567 becomes
// "1.23457e+06". The longest such text fits well within the buffer.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Numbers and strings are shown by value, the rest by type alone ("an array", "a null"), so a
// large container is never written out in a message.
std::string describe(const Json& value) {
    if (value.is_number()) {
        return value.dump();
    }
    if (value.is_string()) {
        return inQuotes(value.get_ref<const std::string&>());
    }
    return std::string(value.is_array() || value.is_object() ? "an " : "a ") + value.type_name();
}

std::string join(std::string_view place, std::string_view more) {
    if (place.empty() || more.empty()) {
        return std::string(place.empty() ? more : place);
    }
    return std::string(place) + ": " + std::string(more);
}

// `index` must be within movie.symbols. It counts from 0 but the message from 1: the first symbol
// without an id is "symbol 1".
std::string symbolPlace(const Movie& movie, size_t index) {
    const std::string& id = movie.symbols[index].id;
    if (!id.empty()) {
        return "symbol " + inQuotes(id);
    }
    return "symbol " + std::to_string(index + 1);
}

std::string Checker::where(const Json& node, std::string_view place) const {
    return join(positionText(m_positions.of(node)), place);
}

bool Checker::isObject(const Json& value, std::string_view place, std::string_view what) {
    if (value.is_object()) {
        return true;
    }
    fault(value, place, std::string(what) + " must be an object, not " + describe(value));
    return false;
}

void Checker::checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                        std::string_view place) {
    for (const auto& item : object.items()) {
        // Goes on after an unknown key, so one pass reports them all. The fault is added directly
        // because fault() would point at the value rather than at its key.
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            m_faults.add(join(positionText(m_positions.keyOf(item.value())), place),
                         "unknown key " + inQuotes(item.key()));
        }
    }
}

// Returns a pointer into the tree, so that later faults can still find the value's position. A key
// whose value is null counts as present and is left to the type check that follows.
const Json* Checker::field(const Json& object, const char* key, std::string_view place,
                           bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            fault(object, place, inQuotes(key) + " is missing");
        }
        return nullptr;
    }
    return &*it;
}

std::optional<int64_t> Checker::integer(const Json& value, std::string_view place,
                                        std::string_view what, int64_t low, int64_t high) {
    std::optional<int64_t> result;
    // Tested first because is_number_integer is also true for unsigned values. The comparison is
    // made in 64 unsigned bits before narrowing: with `high` at 100, 18446744073709551615 would
    // otherwise turn into -1. A value that is too large leaves `result` empty and gets the range
    // message below.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(high)) {
            result = static_cast<int64_t>(v);
        }
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else {
        fault(value, place, std::string(what) + " must be an integer, not " + describe(value));
        return std::nullopt;
    }
    if (!result || *result < low || *result > high) {
        fault(value, place,
              std::string(what) + " is " + value.dump() + "; it must be from " +
                  std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return result;
}

std::optional<double> Checker::number(const Json& value, std::string_view place,
                                      std::string_view what, double low, double high) {
    // Integers pass as well and are converted to double; both bounds are inclusive.
    if (!value.is_number()) {
        fault(value, place, std::string(what) + " must be a number, not " + describe(value));
        return std::nullopt;
    }
    auto v = value.get<double>();
    // A NaN would pass both comparisons, as each is false for it, hence the separate finite test.
    if (!std::isfinite(v) || v < low || v > high) {
        fault(value, place,
              std::string(what) + " is " + value.dump() + "; it must be from " + formatNumber(low) +
                  " to " + formatNumber(high));
        return std::nullopt;
    }
    return v;
}

std::optional<bool> Checker::boolean(const Json& value, std::string_view place,
                                     std::string_view what) {
    if (!value.is_boolean()) {
        fault(value, place, std::string(what) + " must be true or false, not " + describe(value));
        return std::nullopt;
    }
    return value.get<bool>();
}

// The pointer refers to the text inside the tree and lasts only as long as that value does;
// identifier and assetName return copies instead.
const std::string* Checker::string(const Json& value, std::string_view place,
                                   std::string_view what) {
    if (!value.is_string()) {
        fault(value, place, std::string(what) + " must be a string, not " + describe(value));
        return nullptr;
    }
    return &value.get_ref<const std::string&>();
}

std::optional<std::string> Checker::identifier(const Json& value, std::string_view place,
                                               std::string_view what) {
    const std::string* text = string(value, place, what);
    // The wrong type has been reported by string() already, so nothing is added here.
    if (!text) {
        return std::nullopt;
    }
    if (!isIdentifier(*text)) {
        fault(value, place,
              std::string(what) + " " + inQuotes(*text) +
                  " is not an identifier (1 to 128 of A-Z a-z 0-9 _ -, not starting "
                  "with a digit or '-')");
        return std::nullopt;
    }
    return *text;
}

std::optional<std::string> Checker::assetName(const Json& value, std::string_view place,
                                              std::string_view ending) {
    const std::string* text = string(value, place, "'asset'");
    if (!text) {
        return std::nullopt;
    }
    std::string why = assetNameFault(*text);
    // The ending is tested only when the name has no other fault, so a value gets one message at
    // most. `why` starts with a verb because it continues the sentence built below.
    if (why.empty() && !text->ends_with(ending)) {
        why = "does not end in " + std::string(ending);
    }
    if (!why.empty()) {
        fault(value, place, "asset name " + inQuotes(*text) + " " + why);
        return std::nullopt;
    }
    return *text;
}

// Checks the type and the count, and returns `value` itself; the items are left to the caller.
// Exactly `maxCount` items are allowed, and so is an empty array.
const Json* Checker::array(const Json& value, std::string_view place, std::string_view what,
                           size_t maxCount) {
    if (!value.is_array()) {
        fault(value, place, std::string(what) + " must be an array, not " + describe(value));
        return nullptr;
    }
    if (value.size() > maxCount) {
        fault(value, place,
              std::string(what) + " has " + std::to_string(value.size()) + " items; at most " +
                  std::to_string(maxCount) + " are allowed");
        return nullptr;
    }
    return &value;
}

std::optional<Rect> Checker::rect(const Json& value, std::string_view place,
                                  std::string_view what) {
    // The array test is needed beside the size, since an object with four members also has size 4.
    if (!value.is_array() || value.size() != 4) {
        fault(value, place,
              std::string(what) + " must be [x, y, width, height], not " + describe(value));
        return std::nullopt;
    }
    // All four are read before any is tested, so that each bad number gets its own fault at its
    // own position in the text.
    auto x = number(value[0], place, std::string(what) + " x", -limits::kCoordinate,
                    limits::kCoordinate);
    auto y = number(value[1], place, std::string(what) + " y", -limits::kCoordinate,
                    limits::kCoordinate);
    auto width = number(value[2], place, std::string(what) + " width", 0, limits::kPictureSize);
    auto height = number(value[3], place, std::string(what) + " height", 0, limits::kPictureSize);
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    // Negative sizes were refused above, but 0 is within that range and is caught here: [0, 0, 10,
    // 0] is reported as empty (10 x 0).
    if (*width <= 0 || *height <= 0) {
        fault(value, place,
              std::string(what) + " is empty (" + formatNumber(*width) + " x " +
                  formatNumber(*height) + ")");
        return std::nullopt;
    }
    return Rect{*x, *y, *width, *height};
}

}  // namespace reel::manifest
