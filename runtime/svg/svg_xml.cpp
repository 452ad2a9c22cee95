/*
 * Reads XML text into a flat list of nodes that refer to each other by index, or gives one fault
 * message with its byte offset. A Reader moves a single cursor, m_at, through the prolog, the root
 * element and the epilog, in that order, and stops at the first step that returns false. Open
 * elements sit on an explicit stack, and the list of namespace declarations grows and shrinks with
 * it. Names are views into the text while a tag is read, and are copied when they go into a node.
 */
#include "runtime/svg/svg_xml.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/svg/svg_text.h"

namespace reel::svg {

namespace {

// Unlike isCssSpace this leaves out form feed, which XML does not count as white space.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up are parts of UTF-8 sequences. They are accepted without decoding, so names
// outside ASCII pass whole.
bool isNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || byte >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The leading byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC. The code must be at most 0x10FFFF and no surrogate, which reference()
// makes sure of through isXmlChar.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character XML allows in a document.
bool isXmlChar(uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A name written with its prefix, as the text has it.
struct RawName {
    std::string_view prefix;
    std::string_view local;
    std::string_view whole;
};

// Splits at the first colon: "xlink:href" gives "xlink" and "href". Without a colon the prefix is
// empty and the local name is the whole name.
RawName splitName(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return {{}, name, name};
    }
    return {name.substr(0, colon), name.substr(colon + 1), name};
}

// An attribute as startTag found it. Its prefix can't be resolved yet, because a declaration later
// in the same tag may define it. The value is already decoded, and the offset is kept for faults
// found afterwards.
struct RawAttribute {
    RawName name;
    std::string value;
    size_t offset;
};

// One namespace declaration in force. Later entries hide earlier ones with the same prefix.
struct Declared {
    std::string prefix;  // empty: the default namespace
    std::string space;
};

// Parses one text, once. Most steps start at m_at and return false after recording a fault, and
// their callers return at once without undoing anything.
class Reader {
  public:
    Reader(std::string_view text, const XmlLimits& limits) : m_text(text), m_limits(limits) {}

    XmlRead run() {
        // The byte order mark is stepped over rather than cut off, so offsets in faults still
        // count from the start of the text.
        if (m_text.starts_with("\xEF\xBB\xBF")) {
            m_at = 3;
        }
        // The steps must run in this order, as each starts where the one before left the cursor.
        // Any fault discards the nodes read so far. Both results are moved out, so run() is good
        // for one call.
        if (prolog() && element() && epilog()) {
            return {std::move(m_document), {}, 0};
        }
        return {{}, std::move(m_fault), m_faultAt};
    }

  private:
    // Keeps the first fault only, and returns false so that a caller can record a fault and leave
    // in one statement.
    bool fail(size_t at, std::string message) {
        if (m_fault.empty()) {
            m_fault = std::move(message);
            m_faultAt = at;
        }
        return false;
    }

    bool startsWith(std::string_view prefix) const {
        // At the end of the text substr gives an empty view, which matches nothing here; a cursor
        // beyond the end would make it throw.
        return m_text.substr(m_at).starts_with(prefix);
    }

    void skipSpace() {
        while (m_at < m_text.size() && isSpace(m_text[m_at])) {
            ++m_at;
        }
    }

    // Gives an empty view and leaves the cursor alone when no name starts here. Callers test for
    // that to report their own fault.
    std::string_view name() {
        const size_t start = m_at;
        if (m_at < m_text.size() && isNameStart(m_text[m_at])) {
            ++m_at;
            while (m_at < m_text.size() && isNameChar(m_text[m_at])) {
                ++m_at;
            }
        }
        return m_text.substr(start, m_at - start);
    }

    // Past the next `end`, or a fault naming `what` when the text ends first.
    bool skipPast(std::string_view end, size_t from, const char* what) {
        const size_t found = m_text.find(end, m_at);
        if (found == std::string_view::npos) {
            return fail(from, std::string("the SVG ends inside ") + what);
        }
        m_at = found + end.size();
        return true;
    }

    // Comments, processing instructions and white space between elements.
    bool misc(bool& more) {
        // `more` tells whether something was read and the caller should look again. The return
        // value is false only for a fault, so the two must be tested separately.
        more = true;
        if (startsWith("<!--")) {
            const size_t at = m_at;
            // Stepping over the whole opening first keeps its dashes from counting as part of the
            // "-->" that ends the comment, as they would in "<!-->".
            m_at += 4;
            return skipPast("-->", at, "a comment");
        }
        if (startsWith("<?")) {
            return instruction();
        }
        more = false;
        return true;
    }

    bool instruction() {
        const size_t at = m_at;
        m_at += 2;
        const std::string target = lowered(name());
        if (target.empty()) {
            return fail(at, "'<?' must start a processing instruction");
        }
        // prolog() handles a declaration at the very start, so one that gets here has something
        // before it, if only a space.
        if (target == "xml") {
            return fail(at, "the XML declaration must come first in the SVG");
        }
        if (target == "xml-stylesheet") {
            return fail(at,
                        "the SVG pulls in a style sheet (<?xml-stylesheet?>), which pictures may "
                        "not: put the style in a <style> element");
        }
        return skipPast("?>", at, "a processing instruction");
    }

    // <?xml version="1.0" encoding="..." standalone="..."?>
    bool declaration() {
        const size_t at = m_at;
        m_at += 5;
        const size_t end = m_text.find("?>", m_at);
        if (end == std::string_view::npos) {
            return fail(at, "the SVG ends inside its XML declaration");
        }
        const std::string_view body = m_text.substr(m_at, end - m_at);
        const size_t key = body.find("encoding");
        // A declaration without an encoding is accepted as it is, since XML then takes UTF-8.
        // ASCII is accepted too, because its bytes mean the same in UTF-8.
        if (key != std::string_view::npos) {
            size_t open = body.find_first_of("\"'", key);
            const size_t close =
                open == std::string_view::npos ? open : body.find(body[open], open + 1);
            if (close != std::string_view::npos) {
                const std::string encoding = lowered(body.substr(open + 1, close - open - 1));
                if (encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
                    encoding != "ascii") {
                    return fail(at, "the SVG says it is in the encoding '" +
                                        std::string(body.substr(open + 1, close - open - 1)) +
                                        "'; save it as UTF-8");
                }
            }
        }
        m_at = end + 2;
        return true;
    }

    // <!DOCTYPE svg PUBLIC "..." "..."> is read past; one with declarations of its own is
    // refused.
    bool doctype() {
        const size_t at = m_at;
        m_at += 9;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            // Quoted identifiers are jumped over whole, so that a '>' or '[' inside them does not
            // count as the end or as the start of declarations.
            if (c == '"' || c == '\'') {
                const size_t close = m_text.find(c, m_at + 1);
                if (close == std::string_view::npos) {
                    break;
                }
                m_at = close + 1;
            } else if (c == '[') {
                // Both cases are refused; the search only picks the more helpful message.
                const bool entities = m_text.find("<!ENTITY", m_at) != std::string_view::npos;
                return fail(m_at, entities
                                      ? "the SVG declares XML entities, which pictures may not"
                                      : "the SVG's document type makes declarations of its own, "
                                        "which pictures may not");
            } else if (c == '>') {
                ++m_at;
                return true;
            } else {
                ++m_at;
            }
        }
        return fail(at, "the SVG ends inside its document type");
    }

    bool prolog() {
        // The white space after "<?xml" tells the declaration from an instruction such as
        // "<?xml-stylesheet", which must go to instruction() to be refused with its own message.
        if (startsWith("<?xml") && m_at + 5 < m_text.size() && isSpace(m_text[m_at + 5])) {
            if (!declaration()) {
                return false;
            }
        }
        bool doctypeSeen = false;
        while (true) {
            // Leaves with the cursor on the '<' of what should be the root element. A document
            // type may stand before or after comments and instructions, but only once.
            skipSpace();
            bool more = false;
            if (!misc(more)) {
                return false;
            }
            if (more) {
                continue;
            }
            if (startsWith("<!DOCTYPE")) {
                if (doctypeSeen) {
                    return fail(m_at, "the SVG has two document types");
                }
                doctypeSeen = true;
                if (!doctype()) {
                    return false;
                }
                continue;
            }
            if (m_at >= m_text.size()) {
                return fail(m_at, "the SVG holds no element");
            }
            if (m_text[m_at] != '<') {
                return fail(m_at, "the SVG has text before its first element");
            }
            return true;
        }
    }

    // Only white space, comments and processing instructions may follow the root element.
    bool epilog() {
        while (true) {
            skipSpace();
            if (m_at >= m_text.size()) {
                return true;
            }
            bool more = false;
            if (!misc(more)) {
                return false;
            }
            if (!more) {
                return fail(m_at, "the SVG goes on after its root element ends");
            }
        }
    }

    // One reference after '&': appended to `out`, the cursor after its ';'.
    bool reference(std::string& out) {
        const size_t at = m_at;
        const size_t semicolon = m_text.find(';', m_at + 1);
        // The limit allows 11 characters between '&' and ';', enough for "#x10FFFF". It keeps a
        // bare '&' from being paired with a ';' far along in the text.
        if (semicolon == std::string_view::npos || semicolon - at > 12) {
            return fail(at, "'&' must start a reference such as &amp; (write '&amp;' for '&')");
        }
        // The ';' may lie beyond the quote or '<' that ends the value or text. The body then holds
        // that character, matches no entity or digit, and is refused.
        const std::string_view body = m_text.substr(at + 1, semicolon - at - 1);
        m_at = semicolon + 1;
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto& [entity, c] : kPredefined) {
            if (body == entity) {
                out += c;
                return true;
            }
        }
        if (body.starts_with('#')) {
            const bool hex = body.size() > 1 && body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool valid = !digits.empty();
            for (const char c : digits) {
                int value = -1;
                if (c >= '0' && c <= '9') {
                    value = c - '0';
                } else if (hex && c >= 'a' && c <= 'f') {
                    value = c - 'a' + 10;
                } else if (hex && c >= 'A' && c <= 'F') {
                    value = c - 'A' + 10;
                }
                // Tested before each multiplication, so `code` can't wrap around: at most 0x10FFFF
                // * 16 + 15, which fits in 32 bits. A value that ends up too large is refused by
                // isXmlChar.
                if (value < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
            }
            if (!valid || !isXmlChar(code)) {
                return fail(at, "the character reference '&" + std::string(body) +
                                    ";' is not a character XML allows");
            }
            appendUtf8(out, code);
            return true;
        }
        return fail(at, "the SVG refers to the entity '&" + std::string(body) +
                            ";', which is not defined (pictures may not declare entities)");
    }

    // Characters up to `end` (not included), references decoded and line ends made "\n";
    // in an attribute value, white space made spaces and '<' refused.
    bool characters(size_t end, bool attribute, std::string& out) {
        // A decoded reference goes straight to `out` and skips the white space rules below, so
        // "&#10;" in an attribute stays a line feed while a typed line break becomes a space.
        while (m_at < end) {
            const char c = m_text[m_at];
            if (c == '&') {
                if (!reference(out)) {
                    return false;
                }
                continue;
            }
            if (attribute && c == '<') {
                return fail(m_at, "an attribute value may not hold '<' (write '&lt;')");
            }
            if (c == '\r') {
                out += attribute ? ' ' : '\n';
                // "\r\n" is one line end and takes two characters; a lone "\r" takes one.
                m_at += m_at + 1 < end && m_text[m_at + 1] == '\n' ? 2 : 1;
                continue;
            }
            out += attribute && (c == '\n' || c == '\t') ? ' ' : c;
            ++m_at;
        }
        return true;
    }

    // Searches from the newest declaration back, so the innermost one wins. The "xml" prefix is
    // bound without being declared. No prefix and no default namespace gives an empty string,
    // which is a result; nullopt means that a fault has been recorded.
    std::optional<std::string> spaceOf(std::string_view prefix, size_t at) {
        if (prefix == "xml") {
            return std::string(kXmlNamespace);
        }
        for (auto it = m_declared.rbegin(); it != m_declared.rend(); ++it) {
            if (it->prefix == prefix) {
                return it->space;
            }
        }
        if (prefix.empty()) {
            return std::string();
        }
        fail(at,
             "the SVG uses the prefix '" + std::string(prefix) + "', which it does not declare");
        return std::nullopt;
    }

    bool startTag(std::vector<RawAttribute>& attributes, bool& empty) {
        while (true) {
            // Remembered to see whether any white space was skipped. In a='1'b='2' the cursor has
            // not moved when b is reached, and that is a fault, while "/>" and ">" may follow a
            // value directly.
            const size_t before = m_at;
            skipSpace();
            if (m_at >= m_text.size()) {
                return fail(before, "the SVG ends inside a tag");
            }
            if (startsWith("/>")) {
                m_at += 2;
                empty = true;
                return true;
            }
            if (m_text[m_at] == '>') {
                ++m_at;
                empty = false;
                return true;
            }
            if (m_at == before) {
                return fail(m_at, "attributes must be separated by white space");
            }
            const size_t at = m_at;
            const std::string_view attribute = name();
            if (attribute.empty()) {
                return fail(at, "a tag holds something that is not an attribute");
            }
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '=') {
                return fail(at, "the attribute '" + std::string(attribute) + "' has no value");
            }
            ++m_at;
            skipSpace();
            if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) {
                return fail(at, "the value of '" + std::string(attribute) + "' must be in quotes");
            }
            // The value ends at the next quote of the same kind, so the other kind may stand
            // inside it.
            const size_t close = m_text.find(m_text[m_at], m_at + 1);
            if (close == std::string_view::npos) {
                return fail(at,
                            "the SVG ends inside the value of '" + std::string(attribute) + "'");
            }
            ++m_at;
            std::string value;
            if (!characters(close, true, value)) {
                return false;
            }
            m_at = close + 1;
            // Namespace declarations count towards this limit too, as they are only told apart in
            // addElement.
            if (attributes.size() >= m_limits.attributes) {
                return fail(at, "an element has more than " + std::to_string(m_limits.attributes) +
                                    " attributes");
            }
            attributes.push_back({splitName(attribute), std::move(value), at});
        }
    }

    // An element whose end tag is still to come.
    struct Open {
        uint32_t node;
        std::string_view rawName;
        // The size of m_declared before the element added its own; endTag cuts the list back to
        // it.
        size_t declaredBefore;  // the namespace declarations in force outside it
    };

    // The element at the cursor and everything in it, without recursion.
    bool element() {
        std::vector<Open> open;
        do {
            const bool startTagHere =
                startsWith("<") && !startsWith("</") && !startsWith("<!") && !startsWith("<?");
            // Can only fail on the first pass, because the loop ends once the stack is empty. The
            // branches below that use open.back() depend on it.
            if (open.empty() && !startTagHere) {
                return fail(m_at, "the SVG must start with an element");
            }
            if (startsWith("</")) {
                if (!endTag(open)) {
                    return false;
                }
            } else if (startsWith("<!--")) {
                const size_t at = m_at;
                m_at += 4;
                if (!skipPast("-->", at, "a comment")) {
                    return false;
                }
            } else if (startsWith("<![CDATA[")) {
                if (!cdata(open.back().node)) {
                    return false;
                }
            } else if (startsWith("<?")) {
                if (!instruction()) {
                    return false;
                }
            } else if (startsWith("<!")) {
                return fail(m_at, "a declaration may not stand inside an element");
            } else if (startsWith("<")) {
                if (!startElement(open)) {
                    return false;
                }
            } else {
                const size_t at = m_at;
                // find gives npos when no '<' is left, and the smaller of the two is then the end
                // of the text.
                const size_t end = std::min(m_text.find('<', m_at), m_text.size());
                std::string text;
                if (!characters(end, false, text)) {
                    return false;
                }
                addText(open.back().node, std::move(text), at);
            }
            // Checked after every step, so the text can't run out at the top of the loop while an
            // element is open.
            if (!open.empty() && m_at >= m_text.size()) {
                return fail(m_text.size(), "the SVG ends before '<" +
                                               std::string(open.back().rawName) + ">' is closed");
            }
        } while (!open.empty());
        return true;
    }

    // The end tag at the cursor, which closes the innermost open element.
    bool endTag(std::vector<Open>& open) {
        const size_t at = m_at;
        m_at += 2;
        const std::string_view closing = name();
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != '>') {
            return fail(at, "an end tag must end in '>'");
        }
        ++m_at;
        // Names are compared as written, with their prefix: two prefixes for the same namespace
        // don't match each other.
        if (open.empty() || closing != open.back().rawName) {
            return fail(at, "the end tag '</" + std::string(closing) + ">' does not match " +
                                (open.empty() ? std::string("any element")
                                              : "'<" + std::string(open.back().rawName) + ">'"));
        }
        // Must come before pop_back, which destroys the entry that holds the size.
        m_declared.resize(open.back().declaredBefore);
        open.pop_back();
        return true;
    }

    // The CDATA section at the cursor, as text of `node`, its line ends made line feeds.
    bool cdata(uint32_t node) {
        const size_t at = m_at;
        const size_t end = m_text.find("]]>", m_at + 9);
        if (end == std::string_view::npos) {
            return fail(at, "the SVG ends inside a CDATA section");
        }
        // References are not decoded here: "&amp;" in a CDATA section stays five characters. The 9
        // is the length of "<![CDATA[".
        std::string text(m_text.substr(m_at + 9, end - m_at - 9));
        std::string normal;
        normal.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                normal += '\n';
                i += i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0;
            } else {
                normal += text[i];
            }
        }
        addText(node, std::move(normal), at);
        m_at = end + 3;
        return true;
    }

    // The start tag at the cursor: its element, open until its end tag unless it is empty.
    bool startElement(std::vector<Open>& open) {
        const size_t at = m_at;
        ++m_at;
        const std::string_view raw = name();
        if (raw.empty()) {
            return fail(at, "'<' must start a tag (write '&lt;' for '<')");
        }
        // Tested before the element is pushed, so a depth limit of 1 allows the root and nothing
        // inside it, not even an empty element.
        if (open.size() >= m_limits.depth) {
            return fail(at, "the SVG nests elements deeper than " + std::to_string(m_limits.depth) +
                                " levels");
        }
        if (++m_elements > m_limits.elements) {
            return fail(at,
                        "the SVG has more than " + std::to_string(m_limits.elements) + " elements");
        }
        std::vector<RawAttribute> attributes;
        bool empty = false;
        if (!startTag(attributes, empty)) {
            return false;
        }
        const size_t declaredBefore = m_declared.size();
        // The root has no parent and passes 0, its own index to come.
        const uint32_t node = addElement(open.empty() ? 0 : open.back().node, raw, attributes, at);
        if (node == kNone) {
            return false;
        }
        if (empty) {
            // An empty element has no end tag to cut its declarations back, so it is done here;
            // otherwise its siblings would see them.
            m_declared.resize(declaredBefore);
        } else {
            open.push_back({node, raw, declaredBefore});
        }
        return true;
    }

    // Stands for a failed addElement. It can't be 0, which is the root's index.
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t addElement(uint32_t parent, std::string_view raw,
                        std::vector<RawAttribute>& attributes, size_t at) {
        // Declarations first: they apply to the element's own name and attributes.
        for (const RawAttribute& a : attributes) {
            if (a.name.whole == "xmlns") {
                // An empty value is stored here as well: xmlns="" hides an outer default, and
                // elements without a prefix are then in no namespace.
                m_declared.push_back({"", a.value});
            } else if (a.name.prefix == "xmlns") {
                if (a.value.empty()) {
                    fail(a.offset, "the prefix '" + std::string(a.name.local) +
                                       "' is declared without a namespace");
                    return kNone;
                }
                m_declared.push_back({std::string(a.name.local), a.value});
            }
        }
        const RawName name = splitName(raw);
        std::optional<std::string> space = spaceOf(name.prefix, at);
        if (!space) {
            return kNone;
        }
        XmlNode node;
        node.space = std::move(*space);
        node.local = std::string(name.local);
        node.offset = at;
        node.parent = parent;
        for (RawAttribute& a : attributes) {
            if (a.name.whole == "xmlns" || a.name.prefix == "xmlns") {
                continue;
            }
            std::string attributeSpace;
            // The default namespace does not apply to attributes, so one without a prefix keeps an
            // empty namespace and spaceOf isn't asked.
            if (!a.name.prefix.empty()) {
                std::optional<std::string> found = spaceOf(a.name.prefix, a.offset);
                if (!found) {
                    return kNone;
                }
                attributeSpace = std::move(*found);
            }
            for (const XmlAttribute& other : node.attributes) {
                // Compares resolved namespaces rather than prefixes: a:href and b:href are the
                // same attribute when both prefixes stand for one namespace. The limit on
                // attributes also bounds this pairwise search.
                if (other.space == attributeSpace && other.local == a.name.local) {
                    fail(a.offset,
                         "the attribute '" + std::string(a.name.whole) + "' is given twice");
                    return kNone;
                }
            }
            node.attributes.push_back({std::move(attributeSpace), std::string(a.name.local),
                                       std::move(a.value), a.offset});
        }
        // Nodes are added in document order, so a parent's index is always lower than its
        // children's and the root is 0.
        const auto index = static_cast<uint32_t>(m_document.nodes.size());
        if (index != 0) {
            m_document.nodes[parent].children.push_back(index);
        } else {
            node.parent = 0;
        }
        m_document.nodes.push_back(std::move(node));
        return index;
    }

    void addText(uint32_t parent, std::string text, size_t at) {
        if (text.empty()) {
            return;
        }
        // Text next to text (around a comment, say) is one node.
        std::vector<uint32_t>& siblings = m_document.nodes[parent].children;
        // Only the last child is looked at, so text on either side of an element stays in two
        // nodes. The joined node keeps the offset of its first part.
        if (!siblings.empty() && !m_document.nodes[siblings.back()].element) {
            m_document.nodes[siblings.back()].text += text;
            return;
        }
        XmlNode node;
        node.element = false;
        node.text = std::move(text);
        node.parent = parent;
        node.offset = at;
        // `siblings` refers into a node of this same list, so it must be used before the push_back
        // below, which may move the nodes and leave it dangling.
        siblings.push_back(static_cast<uint32_t>(m_document.nodes.size()));
        m_document.nodes.push_back(std::move(node));
    }

    std::string_view m_text;
    // Held by reference, like the text view: both must outlive the Reader. In readXml the Reader
    // is a temporary that ends before its arguments do.
    const XmlLimits& m_limits;
    size_t m_at = 0;
    size_t m_elements = 0;
    std::vector<Declared> m_declared;
    XmlDocument m_document;
    std::string m_fault;
    size_t m_faultAt = 0;
};

}  // namespace

XmlRead readXml(std::string_view text, const XmlLimits& limits) {
    return Reader(text, limits).run();
}

}  // namespace reel::svg
