/*
 * Measures images embedded in a picture without decoding their pixels, and inflates gzip data
 * under a limit. embeddedImage checks the address and its media type, decodes only the start of
 * the base64 data, and tries pngSize and then jpegSize on those bytes. Its faults start with a
 * verb because the caller puts the name of the element in front of them. inflateGzip is
 * independent of this and works chunk by chunk, so that its limit holds while the text grows.
 */
#include "runtime/svg/svg_embedded.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "runtime/svg/svg_text.h"

namespace reel::svg {

namespace {

// The header of an embedded image is all that is read of it; a JPEG's size may come after its
// metadata, so that much is decoded at most.
constexpr size_t kImageHeadBytes = 256 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Takes both base64 alphabets, the standard one with + and / and the URL one with - and _. Returns
// -1 for anything else.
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

// The first `limit` bytes the base64 text holds (white space skipped, '=' ends it).
std::string decodeBase64Head(std::string_view text, size_t limit) {
    std::string out;
    // Each character adds six bits at the low end of bits; count says how many are not yet written
    // out. Of "iVBO", i is 34 and V is 21: twelve bits, whose top eight are 0x89 and whose last
    // four wait for B. Bits that overflow at the top were written long before.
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

// The caller must have checked that at + width lies within bytes. The cast keeps bytes from 0x80
// up from being sign-extended into the higher bits.
uint32_t bigEndian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct Size {
    uint64_t width = 0;
    uint64_t height = 0;
};

std::optional<Size> pngSize(std::string_view head) {
    if (head.size() < 24 || head.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
        head.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return Size{bigEndian(head, 16, 4), bigEndian(head, 20, 4)};
}

std::optional<Size> jpegSize(std::string_view head) {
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
        // The three codes left out lie in the same range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > head.size()) {
                return std::nullopt;
            }
            // The height stands before the width; the last byte read is at + 8, hence the check
            // for 9 bytes.
            return Size{bigEndian(head, at + 7, 2), bigEndian(head, at + 5, 2)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

EmbeddedImage embeddedImage(std::string_view href) {
    EmbeddedImage image;
    while (!href.empty() && isSpace(href.front())) {
        href.remove_prefix(1);
    }
    if (!lowered(href.substr(0, 5)).starts_with("data:")) {
        image.fault = "refers to the file '" + std::string(href.substr(0, 60)) +
                      "', outside the picture: embed the image as a PNG or JPEG";
        return image;
    }
    const size_t comma = href.find(',');
    const std::string header =
        lowered(href.substr(5, comma == std::string_view::npos ? href.size() - 5 : comma - 5));
    if (header.starts_with("image/svg")) {
        image.fault =
            "embeds an SVG document, which pictures may not: draw its elements in "
            "this picture instead";
        return image;
    }
    const bool known = header.starts_with("image/png") || header.starts_with("image/jpeg") ||
                       header.starts_with("image/jpg");
    if (comma == std::string_view::npos || !known || !header.ends_with(";base64")) {
        image.fault = "embeds data that is not a base64 PNG or JPEG image";
        return image;
    }
    const std::string head = decodeBase64Head(href.substr(comma + 1), kImageHeadBytes);
    // The bytes decide, not the declared type: a JPEG labelled image/png is still measured.
    std::optional<Size> size = pngSize(head);
    if (!size) {
        size = jpegSize(head);
    }
    if (!size) {
        image.fault = "embeds an image that is not a PNG or JPEG of readable size";
        return image;
    }
    image.width = size->width;
    image.height = size->height;
    return image;
}

bool isGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::string inflateGzip(std::string_view bytes, size_t limit, std::string& fault) {
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        fault = "the compressed SVG cannot be inflated";
        return {};
    }
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(std::min<size_t>(bytes.size(), UINT32_MAX));
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // Tested before the chunk is appended, so out never grows past the limit.
        if (out.size() + produced > limit) {
            fault = "the compressed SVG inflates to more than " + std::to_string(limit >> 20) +
                    " MiB, the limit of a picture";
            inflateEnd(&stream);
            return {};
        }
        out.append(chunk, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    inflateEnd(&stream);
    // Input that is cut short ends the loop too, as inflate then reports that it can make no
    // progress.
    if (status != Z_STREAM_END) {
        fault = "the compressed SVG is damaged or cut short";
        return {};
    }
    return out;
}

}  // namespace reel::svg
