#pragma once

// What a picture embeds: images in data: addresses, read from their headers alone, and a
// gzip-compressed picture inflated within a limit before anything of it is read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reel::svg {

struct EmbeddedImage {
    uint64_t width = 0;
    uint64_t height = 0;
    std::string fault;  // empty when it is a PNG or JPEG of readable size
};

// The image of an <image> href: a base64 PNG or JPEG in a data: address. Anything else (a file,
// an embedded SVG document, another image format) is a fault that says why.
EmbeddedImage embeddedImage(std::string_view href);

bool isGzip(std::string_view bytes);

// The text a gzip stream holds, refused (with `fault` set) as soon as it passes `limit` bytes,
// however large its header says it is, or when it is damaged.
std::string inflateGzip(std::string_view bytes, size_t limit, std::string& fault);

}  // namespace reel::svg
