#pragma once

// The XML a picture is written in, read strictly and within bounds, as the first step of the
// picture profile (svg_profile.h): UTF-8 only, namespaces resolved, the five predefined entities
// and character references decoded, no document type with declarations of its own (entities
// could multiply the text, attribute defaults add what nothing here has read), no style sheet
// instruction. Comments, other processing instructions and an external document type are read
// past. Every fault is one line with the byte it is at.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reel::svg {

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

struct XmlAttribute {
    std::string space;  // namespace; empty for an attribute without a prefix
    std::string local;
    std::string value;  // references decoded, white space normalised as XML says
    size_t offset = 0;  // of its name in the text
};

struct XmlNode {
    bool element = true;  // else text (character data, CDATA sections included)
    std::string space;    // an element's namespace: empty when none is declared
    std::string local;    // an element's local name
    std::string text;     // a text node's characters, decoded, line ends made "\n"
    std::vector<XmlAttribute> attributes;
    std::vector<uint32_t> children;
    uint32_t parent = 0;  // the root is its own parent
    size_t offset = 0;    // of its '<' (or its first character) in the text
};

struct XmlDocument {
    std::vector<XmlNode> nodes;  // nodes[0] is the root element
};

struct XmlLimits {
    size_t elements = 20000;
    size_t depth = 100;
    size_t attributes = 1000;  // of one element
};

struct XmlRead {
    XmlDocument document;
    std::string fault;  // empty when the text was read
    size_t faultOffset = 0;
};

XmlRead readXml(std::string_view text, const XmlLimits& limits = {});

}  // namespace reel::svg
