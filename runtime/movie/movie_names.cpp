/*
 * Judges identifiers and asset paths by plain ASCII rules that do not depend on the locale. One
 * check answers yes or no; the other returns the first reason it finds against a path, or an empty
 * string when the path passes.
 */
#include "runtime/movie/movie_names.h"

#include "runtime/movie/movie_limits.h"

namespace reel {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isIdentifier(std::string_view text) {
    if (text.empty() || text.size() > limits::kIdentifierLength) {
        return false;
    }
    if (!isLetter(text.front()) && text.front() != '_') {
        return false;
    }
    for (char c : text) {
        if (!isLetter(c) && !isDigit(c) && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

std::string assetNameFault(std::string_view name) {
    if (name.empty()) {
        return "is empty";
    }
    if (name.size() > limits::kAssetNameLength) {
        return "is longer than " + std::to_string(limits::kAssetNameLength) + " characters";
    }
    if (name.front() == '/') {
        return "is an absolute path";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "has a backslash";
    }
    // Tested before the character loop, which would also refuse the ':' but with a vaguer reason:
    // "C:/a.png" is reported as an absolute path.
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') {
        return "is an absolute path";
    }
    for (char c : name) {
        if (!isLetter(c) && !isDigit(c) && c != '_' && c != '-' && c != '.' && c != '/') {
            return "has a character outside A-Z a-z 0-9 _ - . /";
        }
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash still yields an empty last part: for "a/", start
    // becomes 2, the size, and the part is refused. After the last part start is size + 1, which
    // ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            return "has a '..' component";
        }
        if (part.empty() || part == ".") {
            return "has an empty or '.' component";
        }
        start = end + 1;
    }
    return {};
}

}  // namespace reel
