/*
 * Finds the first reason a text is not plain UTF-8, and turns byte offsets into lines and columns.
 * utf8Fault looks at the opening bytes for other encodings, then scans to the end, by words of
 * eight bytes where it can and by single sequences where it must. textPosition works on offsets
 * alone and does not need valid UTF-8.
 */
#include "runtime/movie/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace reel {

namespace {

std::string hexByte(unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one (overlong forms, surrogates
// and code points past U+10FFFF included).
size_t sequenceAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. The bytes
    // E2 82 AC give 0x2, then 0x82, then 0x20AC.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

TextPosition textPosition(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t at = 0; at < offset;) {
        const size_t next = text.find_first_of("\r\n", at);
        if (next == std::string_view::npos || next >= offset) {
            break;
        }
        at = next + lineBreakAt(text, next);
        if (at > offset) {
            break;  // inside a "\r\n": still on the line it ends
        }
        ++line;
        lineStart = at;
    }
    return {line, offset - lineStart + 1};
}

EncodingFault utf8Fault(std::string_view text, std::string_view name) {
    const std::string file(name);
    const std::string save = "; save it as UTF-8";
    using std::string_view_literals::operator""sv;
    // UTF-32 goes first because its little-endian mark begins with the UTF-16 one. The sv suffix
    // keeps the zero bytes, which would end a plain C string.
    if (text.starts_with("\xFF\xFE\0\0"sv) || text.starts_with("\0\0\xFE\xFF"sv)) {
        return {0, file + " is UTF-32 text" + save};
    }
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return {0, file + " is UTF-16 text" + save};
    }
    // Without a byte order mark, UTF-16 shows as a zero byte beside each letter of ASCII.
    if (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0')) {
        return {0, file + " looks like UTF-16 text (zero bytes between its letters)" + save};
    }
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        // Eight bytes of ASCII without a zero at a time: most of any text.
        if (at + 8 <= text.size()) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            // Nonzero exactly when some byte of the word is zero. A word with a zero or a
            // non-ASCII byte falls through to the checks below, which advance by one sequence
            // before words are tried again.
            const uint64_t zeroByte = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
            if ((word & 0x8080808080808080u) == 0 && zeroByte == 0) {
                at += 8;
                continue;
            }
        }
        // Tested apart because sequenceAt accepts zero as a one-byte character.
        if (text[at] == '\0') {
            return {at, file + " holds a zero byte, which text may not"};
        }
        const size_t length = sequenceAt(text, at);
        if (length == 0) {
            return {at, file + " is not UTF-8 text: the byte " +
                            hexByte(static_cast<unsigned char>(text[at])) +
                            " here is not UTF-8 (in another encoding, perhaps)" + save};
        }
        at += length;
    }
    return {};
}

}  // namespace reel
