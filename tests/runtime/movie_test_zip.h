#pragma once

// Zip archives written byte by byte for the movie reader tests, so that a test can make what
// no well-behaved writer would: lying sizes, unsafe names, twice the same name, a deflate
// stream that inflates to hundreds of megabytes from a few hundred kilobytes.

#include <cstdint>
#include <string>
#include <vector>

namespace reel::test {

inline uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

struct ZipEntry {
    std::string name;
    std::string data;     // as stored: the bytes themselves, or raw deflate data
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint32_t crc = 0;
    uint32_t size = 0;      // the uncompressed size the headers claim
    uint32_t unixMode = 0;  // made on Unix with this file mode (a link: 0120777); 0: not

    static ZipEntry stored(std::string name, std::string bytes) {
        ZipEntry e{std::move(name), std::move(bytes)};
        e.crc = crc32(e.data);
        e.size = static_cast<uint32_t>(e.data.size());
        return e;
    }
    // Raw deflate data that inflates to `zeros` zero bytes, claimed to hold `claimed` bytes.
    static ZipEntry zeroBomb(std::string name, uint32_t zeros, uint32_t claimed);
};

inline void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// With `zip64`, as `zip -fz` writes: each local header gives its sizes in a zip64 extra field
// and needs version 4.5, while the central directory keeps 32-bit sizes and version 1.0.
inline std::string makeZip(const std::vector<ZipEntry>& entries, bool zip64 = false) {
    std::string out;
    std::string directory;
    for (const ZipEntry& e : entries) {
        auto offset = static_cast<uint32_t>(out.size());
        auto header = [&](std::string& to, bool central) {
            bool wide = zip64 && !central;
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) {
                put16(to, e.unixMode ? 0x0314 : 20);  // made by: Unix or MS-DOS
            }
            put16(to, wide ? 45 : zip64 ? 10 : 20);  // needed to extract
            put16(to, 0);                            // flags
            put16(to, e.method);
            put16(to, 0);       // time
            put16(to, 0x5021);  // date
            put32(to, e.crc);
            put32(to, wide ? 0xFFFFFFFFu : static_cast<uint32_t>(e.data.size()));
            put32(to, wide ? 0xFFFFFFFFu : e.size);
            put16(to, static_cast<uint32_t>(e.name.size()));
            put16(to, wide ? 20 : 0);  // extra
            if (central) {
                put16(to, 0);                 // comment
                put16(to, 0);                 // disk
                put16(to, 0);                 // internal attributes
                put32(to, e.unixMode << 16);  // external attributes
                put32(to, offset);
            }
            to += e.name;
            if (wide) {
                put16(to, 0x0001);  // zip64 extended information
                put16(to, 16);
                put32(to, e.size);
                put32(to, 0);
                put32(to, static_cast<uint32_t>(e.data.size()));
                put32(to, 0);
            }
        };
        header(out, false);
        out += e.data;
        header(directory, true);
    }
    auto directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// One fixed-Huffman deflate block: a literal zero, then copies of 258 bytes at distance 1
// (13 bits each), then zeros for the rest.
inline ZipEntry ZipEntry::zeroBomb(std::string name, uint32_t zeros, uint32_t claimed) {
    std::string data;
    uint32_t buffer = 0;
    int used = 0;
    auto bits = [&](uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) {
            buffer |= ((value >> i) & 1u) << used;
            if (++used == 8) {
                data += static_cast<char>(buffer);
                buffer = 0;
                used = 0;
            }
        }
    };
    auto code = [&](uint32_t value, int count) {  // Huffman codes go most significant bit first
        for (int i = count - 1; i >= 0; --i) {
            bits((value >> i) & 1u, 1);
        }
    };
    bits(1, 1);  // last block
    bits(1, 2);  // fixed codes
    uint32_t left = zeros;
    if (left > 0) {
        code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) {
        code(0x30, 8);
    }
    code(0, 7);  // end of block
    if (used > 0) {
        data += static_cast<char>(buffer);
    }
    ZipEntry e{std::move(name), std::move(data), 8};
    e.size = claimed;
    return e;
}

}  // namespace reel::test
