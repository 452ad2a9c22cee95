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

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"

namespace reel::manifest {

using Json = nlohmann::json;

// Builds the document like nlohmann's own parser, but refuses nesting past kJsonDepth and more
// than kJsonValues values (a 16 MiB manifest of "[[[[..." or "{},{},..." would otherwise take
// over half a gigabyte as nodes), and duplicate object keys (of which only one value would
// silently be kept).
class BoundedDomBuilder {
  public:
    explicit BoundedDomBuilder(Json& root) : m_dom(root, false) {}

    bool null() { return count() && m_dom.null(); }
    bool boolean(bool value) { return count() && m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return count() && m_dom.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return count() && m_dom.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return count() && m_dom.number_float(value, text);
    }
    bool string(Json::string_t& value) { return count() && m_dom.string(value); }
    bool binary(Json::binary_t& value) { return count() && m_dom.binary(value); }

    bool start_object(std::size_t size) {
        if (!enter()) {
            return false;
        }
        m_keys.emplace_back();
        return m_dom.start_object(size);
    }
    bool key(Json::string_t& name) {
        if (!m_keys.back().insert(name).second) {
            m_error = "movie.json has the key " + inQuotes(name) + " twice in one object";
            return false;
        }
        return m_dom.key(name);
    }
    bool end_object() {
        --m_depth;
        m_keys.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t size) { return enter() && m_dom.start_array(size); }
    bool end_array() {
        --m_depth;
        return m_dom.end_array();
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the tag.
        std::string text = error.what();
        size_t tagEnd = text.find("] ");
        if (text.starts_with("[json.exception.") && tagEnd != std::string::npos) {
            text.erase(0, tagEnd + 2);
        }
        m_error = "movie.json is not valid JSON: " + text;
        return false;
    }

    const std::string& error() const { return m_error; }

  private:
    bool count() {
        if (++m_values > limits::kJsonValues) {
            m_error =
                "movie.json holds more than " + std::to_string(limits::kJsonValues) + " values";
            return false;
        }
        return true;
    }
    bool enter() {
        if (!count()) {
            return false;
        }
        if (m_depth >= limits::kJsonDepth) {
            m_error = "movie.json nests arrays and objects deeper than " +
                      std::to_string(limits::kJsonDepth) + " levels";
            return false;
        }
        ++m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    std::vector<std::set<std::string>> m_keys;
    int m_depth = 0;
    size_t m_values = 0;
    std::string m_error;
};

std::string formatNumber(double value);

// How a value that has the wrong type is named in a message.
std::string describe(const Json& value);

// `more` after `place` and a colon, or alone when there is no place.
std::string join(std::string_view place, std::string_view more);

// How a symbol is named in a message: by its id, or by its position while the id is unknown.
std::string symbolPlace(const Movie& movie, size_t index);

// The checks shared by every part of the manifest: each getter reports its own fault and
// returns nothing, so the callers read as a list of fields.
class Checker {
  public:
    explicit Checker(Faults& faults) : m_faults(faults) {}

    void fault(std::string_view place, std::string_view message) { m_faults.add(place, message); }

    bool isObject(const Json& value, std::string_view place, std::string_view what);

    void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                   std::string_view place);

    // The value of `key`, or null when it is absent (a fault if `required`).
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
};

}  // namespace reel::manifest
