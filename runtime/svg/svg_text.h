#pragma once

// What the readers of a picture's text share: white space as CSS and attribute values count it,
// and names in lower case. Only ASCII letters change case: SVG's and CSS's own names are ASCII,
// and the picture's own words (ids, classes, texts) are never compared without case.

#include <string>
#include <string_view>

namespace reel::svg {

// Space, tab, line feed, carriage return or form feed.
inline bool isCssSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// `text` without the white space (isCssSpace) at either end.
inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isCssSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isCssSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// `text` with its ASCII capitals in lower case.
inline std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace reel::svg
