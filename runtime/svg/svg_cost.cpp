#include "runtime/svg/svg_cost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "runtime/movie/movie_limits.h"

namespace reel {

namespace {

constexpr std::string_view kFilterPrimitives[] = {"feBlend",
                                                  "feColorMatrix",
                                                  "feComponentTransfer",
                                                  "feComposite",
                                                  "feConvolveMatrix",
                                                  "feDiffuseLighting",
                                                  "feDisplacementMap",
                                                  "feDropShadow",
                                                  "feFlood",
                                                  "feGaussianBlur",
                                                  "feImage",
                                                  "feMerge",
                                                  "feMorphology",
                                                  "feOffset",
                                                  "feSpecularLighting",
                                                  "feTile",
                                                  "feTurbulence"};

// The header of an embedded image is all that is read of it; a JPEG's size may come after
// its metadata, so that much is decoded at most.
constexpr size_t kImageHeadBytes = 256 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameEnd(char c) {
    return isSpace(c) || c == '/' || c == '>' || c == '=';
}

std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The largest of a list of numbers ("5", "2 8", "3,4"); infinity for anything unreadable as a
// plain number (an entity, NaN), so that it is refused rather than passed.
double largestNumber(std::string_view value) {
    if (value.find('&') != std::string_view::npos) {
        return INFINITY;
    }
    std::string text(value);
    const char* at = text.c_str();
    double largest = 0;
    while (*at) {
        if (isSpace(*at) || *at == ',') {
            ++at;
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(at, &end);
        if (end == at) {
            break;  // not a number: the parser decides what that means
        }
        if (!std::isfinite(number)) {
            return INFINITY;
        }
        largest = std::max(largest, std::fabs(number));
        at = end;
    }
    return largest;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// The first `limit` bytes the base64 text holds (whitespace skipped, '=' ends it).
std::string decodeBase64Head(std::string_view text, size_t limit) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (out.size() >= limit || c == '=') {
            break;
        }
        const int value = base64Value(c);
        if (value < 0) {
            continue;
        }
        bits = bits << 6 | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

uint32_t bigEndian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct ImageSize {
    uint64_t width = 0;
    uint64_t height = 0;
};

std::optional<ImageSize> pngSize(std::string_view head) {
    if (head.size() < 24 || head.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
        head.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return ImageSize{bigEndian(head, 16, 4), bigEndian(head, 20, 4)};
}

std::optional<ImageSize> jpegSize(std::string_view head) {
    if (head.size() < 4 || static_cast<unsigned char>(head[0]) != 0xFF ||
        static_cast<unsigned char>(head[1]) != 0xD8) {
        return std::nullopt;
    }
    size_t at = 2;
    while (at + 4 <= head.size()) {
        if (static_cast<unsigned char>(head[at]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(head[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        const uint32_t length = bigEndian(head, at + 2, 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > head.size()) {
                return std::nullopt;
            }
            return ImageSize{bigEndian(head, at + 7, 2), bigEndian(head, at + 5, 2)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    SvgCost run() {
        size_t at = 0;
        while (m_cost.fault.empty() && (at = m_text.find('<', at)) != std::string_view::npos) {
            at = markup(at);
        }
        return m_cost;
    }

  private:
    size_t skipPast(size_t from, std::string_view end) const {
        const size_t found = m_text.find(end, from);
        return found == std::string_view::npos ? m_text.size() : found + end.size();
    }

    size_t markup(size_t at) {
        const std::string_view rest = m_text.substr(at);
        if (rest.starts_with("<!--")) {
            return skipPast(at + 4, "-->");
        }
        if (rest.starts_with("<![CDATA[")) {
            return skipPast(at + 9, "]]>");
        }
        if (rest.starts_with("<?")) {
            return skipPast(at + 2, "?>");
        }
        if (rest.starts_with("<!")) {
            return declaration(at);
        }
        if (rest.starts_with("</")) {
            return skipPast(at + 2, ">");
        }
        return element(at + 1);
    }

    // <!DOCTYPE ...>, with an internal subset in brackets.
    size_t declaration(size_t at) {
        size_t end = at + 2;
        int depth = 0;
        for (; end < m_text.size(); ++end) {
            const char c = m_text[end];
            if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                break;
            }
        }
        const std::string_view text = m_text.substr(at, end - at);
        if (text.find("<!ENTITY") != std::string_view::npos) {
            m_cost.fault = "the SVG declares XML entities, which pictures may not";
        }
        return end + 1;
    }

    size_t element(size_t at) {
        size_t end = at;
        while (end < m_text.size() && !isNameEnd(m_text[end])) {
            ++end;
        }
        const std::string_view name = localName(m_text.substr(at, end - at));
        ++m_cost.elements;
        const bool primitive = std::find(std::begin(kFilterPrimitives), std::end(kFilterPrimitives),
                                         name) != std::end(kFilterPrimitives);
        if (primitive) {
            ++m_cost.filterPrimitives;
        }
        // Attributes: name="value" or name='value', up to the tag's end.
        while (end < m_text.size() && m_text[end] != '>') {
            if (isSpace(m_text[end]) || m_text[end] == '/') {
                ++end;
                continue;
            }
            size_t nameEnd = end;
            while (nameEnd < m_text.size() && !isNameEnd(m_text[nameEnd])) {
                ++nameEnd;
            }
            if (nameEnd == end) {
                ++end;  // a stray '=' or the like: step over it
                continue;
            }
            const std::string_view attribute = m_text.substr(end, nameEnd - end);
            end = nameEnd;
            while (end < m_text.size() && isSpace(m_text[end])) {
                ++end;
            }
            if (end >= m_text.size() || m_text[end] != '=') {
                continue;
            }
            ++end;
            while (end < m_text.size() && isSpace(m_text[end])) {
                ++end;
            }
            if (end >= m_text.size() || (m_text[end] != '"' && m_text[end] != '\'')) {
                continue;
            }
            const char quote = m_text[end];
            const size_t valueEnd = m_text.find(quote, end + 1);
            if (valueEnd == std::string_view::npos) {
                return m_text.size();
            }
            attributeValue(name, localName(attribute), m_text.substr(end + 1, valueEnd - end - 1));
            end = valueEnd + 1;
        }
        return end + 1;
    }

    void attributeValue(std::string_view element, std::string_view attribute,
                        std::string_view value) {
        if (element == "feTurbulence" && attribute == "numOctaves") {
            m_cost.turbulenceOctaves = std::max(m_cost.turbulenceOctaves, largestNumber(value));
        } else if ((element == "feGaussianBlur" || element == "feDropShadow") &&
                   attribute == "stdDeviation") {
            m_cost.blurDeviation = std::max(m_cost.blurDeviation, largestNumber(value));
        } else if (element == "feMorphology" && attribute == "radius") {
            m_cost.morphologyRadius = std::max(m_cost.morphologyRadius, largestNumber(value));
        } else if (element == "feConvolveMatrix" && attribute == "order") {
            m_cost.convolveOrder = std::max(m_cost.convolveOrder, largestNumber(value));
        } else if ((element == "image" || element == "feImage") && attribute == "href") {
            embeddedImage(value);
        }
    }

    void embeddedImage(std::string_view href) {
        size_t start = 0;
        while (start < href.size() && isSpace(href[start])) {
            ++start;
        }
        href.remove_prefix(start);
        if (!href.starts_with("data:")) {
            return;  // a reference: the picture has no base to resolve it against
        }
        const size_t comma = href.find(',');
        const std::string_view header = href.substr(0, comma);
        if (comma == std::string_view::npos || !header.ends_with(";base64")) {
            m_cost.fault = "the SVG embeds data that is not a base64 PNG or JPEG image";
            return;
        }
        const std::string head = decodeBase64Head(href.substr(comma + 1), kImageHeadBytes);
        std::optional<ImageSize> size = pngSize(head);
        if (!size) {
            size = jpegSize(head);
        }
        if (!size) {
            m_cost.fault = "the SVG embeds an image that is not a PNG or JPEG of readable size";
            return;
        }
        // Each side is at most 2^32; the sum stops far past any limit rather than wrap.
        constexpr uint64_t kMost = uint64_t{1} << 40;
        m_cost.embeddedPixels =
            std::min(m_cost.embeddedPixels + std::min(size->width * size->height, kMost), kMost);
    }

    std::string_view m_text;
    SvgCost m_cost;
};

std::string number(double value) {
    std::ostringstream text;
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        text << static_cast<long long>(value);
    } else {
        text << value;
    }
    return text.str();
}

std::string pastLimit(const char* what, double value, double limit) {
    if (!std::isfinite(value)) {
        return std::string("the SVG's ") + what + " is not a plain number";
    }
    return std::string("the SVG's ") + what + " is " + number(value) + ", past the limit of " +
           number(limit);
}

}  // namespace

SvgCost measureSvg(std::string_view text) {
    return Scanner(text).run();
}

std::string svgCostFault(const SvgCost& cost) {
    if (!cost.fault.empty()) {
        return cost.fault;
    }
    const struct {
        const char* what;
        double value;
        double limit;
    } checks[] = {
        {"number of elements", static_cast<double>(cost.elements),
         static_cast<double>(limits::kPictureElements)},
        {"number of filter primitives", static_cast<double>(cost.filterPrimitives),
         static_cast<double>(limits::kPictureFilterPrimitives)},
        {"feTurbulence numOctaves", cost.turbulenceOctaves, limits::kTurbulenceOctaves},
        {"blur stdDeviation", cost.blurDeviation, limits::kBlurDeviation},
        {"feMorphology radius", cost.morphologyRadius, limits::kMorphologyRadius},
        {"feConvolveMatrix order", cost.convolveOrder, limits::kConvolveOrder},
        {"embedded image size in pixels", static_cast<double>(cost.embeddedPixels),
         static_cast<double>(limits::kEmbeddedPixels)},
    };
    for (const auto& check : checks) {
        if (!(check.value <= check.limit)) {
            return pastLimit(check.what, check.value, check.limit);
        }
    }
    return {};
}

}  // namespace reel
