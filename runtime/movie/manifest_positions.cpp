/*
 * Finds and prints line and column positions within movie.json. TokenCursor walks the text beside
 * the parser: next() gives where a token starts, and one of the skip calls must then step over
 * that token before next() is asked again. Positions answers look-ups by node address from what
 * was recorded, and positionText turns a result into text for a message.
 */
#include "runtime/movie/manifest_positions.h"

#include <algorithm>
#include <limits>

#include "runtime/movie/text_encoding.h"

namespace reel::manifest {

namespace {

// Saturates, since a plain cast would wrap 4294967297 round to 1.
uint32_t clamped(size_t value) {
    return static_cast<uint32_t>(std::min<size_t>(value, std::numeric_limits<uint32_t>::max()));
}

bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::string positionText(Position position) {
    if (position.line == 0) {
        return "movie.json";
    }
    return "movie.json:" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

Position positionOf(std::string_view text, size_t offset) {
    const TextPosition at = textPosition(text, offset);
    return {clamped(at.line), clamped(at.column)};
}

const Positions::Entry* Positions::find(const Json& node) const {
    auto byNode = [](const Entry& a, const Entry& b) { return std::less<>()(a.node, b.node); };
    // Sorting waits for the first look-up after an add, so even this const call may reorder
    // m_entries; the binary search below relies on that order.
    if (!m_sorted) {
        std::sort(m_entries.begin(), m_entries.end(), byNode);
        m_sorted = true;
    }
    const Entry wanted{&node, {}, {}};
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), wanted, byNode);
    return it != m_entries.end() && it->node == &node ? &*it : nullptr;
}

Position Positions::of(const Json& node) const {
    const Entry* entry = find(node);
    return entry ? entry->value : Position{};
}

Position Positions::keyOf(const Json& member) const {
    const Entry* entry = find(member);
    return entry ? entry->key : Position{};
}

TokenCursor::TokenCursor(std::string_view text) : m_text(text) {
    // The parser skips a byte order mark but counts its bytes in its columns; so does this.
    if (text.starts_with("\xEF\xBB\xBF")) {
        m_at = 3;
    }
}

Position TokenCursor::next() {
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (const size_t lineBreak = lineBreakAt(m_text, m_at)) {
            m_at += lineBreak;
            ++m_line;
            m_lineStart = m_at;
            continue;
        }
        if (c != ' ' && c != '\t' && c != ',' && c != ':') {
            break;
        }
        ++m_at;
    }
    // Columns count bytes from 1: after "{", a line feed and two spaces, m_at is 4 and m_lineStart
    // is 2, so the column is 3.
    return {m_line, clamped(m_at - m_lineStart + 1)};
}

void TokenCursor::skip(size_t bytes) {
    m_at = std::min(m_at + bytes, m_text.size());
}

void TokenCursor::skipString() {
    // A string holds no raw line break (the parser refuses control characters in it).
    ++m_at;
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (c == '\\') {
            // An escape takes two bytes, so an escaped quote does not end the string; a backslash
            // as the last byte overshoots, which the final min corrects.
            m_at += 2;
        } else {
            ++m_at;
            if (c == '"') {
                break;
            }
        }
    }
    m_at = std::min(m_at, m_text.size());
}

void TokenCursor::skipNumber() {
    while (m_at < m_text.size() && isNumberByte(m_text[m_at])) {
        ++m_at;
    }
}

}  // namespace reel::manifest
