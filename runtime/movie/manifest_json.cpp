#include "runtime/movie/manifest_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/movie/movie_names.h"

namespace reel::manifest {

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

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
    if (place.empty()) {
        return std::string(more);
    }
    return std::string(place) + ": " + std::string(more);
}

std::string symbolPlace(const Movie& movie, size_t index) {
    const std::string& id = movie.symbols[index].id;
    if (!id.empty()) {
        return "symbol " + inQuotes(id);
    }
    return "symbol " + std::to_string(index + 1);
}

bool Checker::isObject(const Json& value, std::string_view place, std::string_view what) {
    if (value.is_object()) {
        return true;
    }
    fault(place, std::string(what) + " must be an object, not " + describe(value));
    return false;
}

void Checker::checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                        std::string_view place) {
    for (const auto& item : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            fault(place, "unknown key " + inQuotes(item.key()));
        }
    }
}

const Json* Checker::field(const Json& object, const char* key, std::string_view place,
                           bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            fault(place, inQuotes(key) + " is missing");
        }
        return nullptr;
    }
    return &*it;
}

std::optional<int64_t> Checker::integer(const Json& value, std::string_view place,
                                        std::string_view what, int64_t low, int64_t high) {
    std::optional<int64_t> result;
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(high)) {
            result = static_cast<int64_t>(v);
        }
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else {
        fault(place, std::string(what) + " must be an integer, not " + describe(value));
        return std::nullopt;
    }
    if (!result || *result < low || *result > high) {
        fault(place, std::string(what) + " is " + value.dump() + "; it must be from " +
                         std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return result;
}

std::optional<double> Checker::number(const Json& value, std::string_view place,
                                      std::string_view what, double low, double high) {
    if (!value.is_number()) {
        fault(place, std::string(what) + " must be a number, not " + describe(value));
        return std::nullopt;
    }
    auto v = value.get<double>();
    if (!std::isfinite(v) || v < low || v > high) {
        fault(place, std::string(what) + " is " + value.dump() + "; it must be from " +
                         formatNumber(low) + " to " + formatNumber(high));
        return std::nullopt;
    }
    return v;
}

std::optional<bool> Checker::boolean(const Json& value, std::string_view place,
                                     std::string_view what) {
    if (!value.is_boolean()) {
        fault(place, std::string(what) + " must be true or false, not " + describe(value));
        return std::nullopt;
    }
    return value.get<bool>();
}

const std::string* Checker::string(const Json& value, std::string_view place,
                                   std::string_view what) {
    if (!value.is_string()) {
        fault(place, std::string(what) + " must be a string, not " + describe(value));
        return nullptr;
    }
    return &value.get_ref<const std::string&>();
}

std::optional<std::string> Checker::identifier(const Json& value, std::string_view place,
                                               std::string_view what) {
    const std::string* text = string(value, place, what);
    if (!text) {
        return std::nullopt;
    }
    if (!isIdentifier(*text)) {
        fault(place, std::string(what) + " " + inQuotes(*text) +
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
    if (why.empty() && !text->ends_with(ending)) {
        why = "does not end in " + std::string(ending);
    }
    if (!why.empty()) {
        fault(place, "asset name " + inQuotes(*text) + " " + why);
        return std::nullopt;
    }
    return *text;
}

const Json* Checker::array(const Json& value, std::string_view place, std::string_view what,
                           size_t maxCount) {
    if (!value.is_array()) {
        fault(place, std::string(what) + " must be an array, not " + describe(value));
        return nullptr;
    }
    if (value.size() > maxCount) {
        fault(place, std::string(what) + " has " + std::to_string(value.size()) +
                         " items; at most " + std::to_string(maxCount) + " are allowed");
        return nullptr;
    }
    return &value;
}

std::optional<Rect> Checker::rect(const Json& value, std::string_view place,
                                  std::string_view what) {
    if (!value.is_array() || value.size() != 4) {
        fault(place, std::string(what) + " must be [x, y, width, height], not " + describe(value));
        return std::nullopt;
    }
    auto x = number(value[0], place, std::string(what) + " x", -limits::kCoordinate,
                    limits::kCoordinate);
    auto y = number(value[1], place, std::string(what) + " y", -limits::kCoordinate,
                    limits::kCoordinate);
    auto width = number(value[2], place, std::string(what) + " width", 0, limits::kPictureSize);
    auto height = number(value[3], place, std::string(what) + " height", 0, limits::kPictureSize);
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    if (*width <= 0 || *height <= 0) {
        fault(place, std::string(what) + " is empty (" + formatNumber(*width) + " x " +
                         formatNumber(*height) + ")");
        return std::nullopt;
    }
    return Rect{*x, *y, *width, *height};
}

}  // namespace reel::manifest
