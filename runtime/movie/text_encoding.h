#pragma once

// Whether a text file is UTF-8, and where lines break in it: the manifest and the pictures are
// read as UTF-8, and their faults point at a line and a column.

#include <cstddef>
#include <string>
#include <string_view>

namespace reel {

struct EncodingFault {
    size_t offset = 0;  // the first byte at fault
    std::string what;   // empty when the text is UTF-8
};

// Why `text` is not UTF-8 (a byte order mark allowed), naming the file as `name`: a text in
// UTF-16 or UTF-32 (told by its byte order mark, or by the zero bytes of its first characters),
// a zero byte, or the first byte that is not UTF-8, with a word on what to do.
EncodingFault utf8Fault(std::string_view text, std::string_view name);

// The length of the line break at `at` ("\r\n", "\n" or a lone "\r"), 0 when there is none:
// every editor's line ends count as one line each.
inline size_t lineBreakAt(std::string_view text, size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    if (text[at] == '\n') {
        return 1;
    }
    if (text[at] == '\r') {
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    }
    return 0;
}

// The line and column (both from 1, the column in bytes) of the byte at `offset` of `text`
// (offset == size: just past the end).
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
TextPosition textPosition(std::string_view text, size_t offset);

}  // namespace reel
