#pragma once

// Files for the sound tests: a scratch folder per test, removed afterwards, and whole-file reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace reel::test {

class ScratchDir {
  public:
    ScratchDir() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "reel_sound_" + std::to_string(getpid());
        if (test != nullptr) {
            name += std::string("_") + test->test_suite_name() + "_" + test->name();
        }
        std::replace(name.begin(), name.end(), '/', '_');
        m_path = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline bool haveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Ogg pages built by hand, for headers that no encoder writes: page `sequence` of one stream,
// holding one packet under 64 kB.
inline uint32_t oggCrc(std::string_view bytes) {
    uint32_t crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

inline std::string oggPage(std::string_view packet, uint32_t sequence) {
    std::string page = "OggS";
    page += '\0';                                      // version
    page += static_cast<char>(sequence == 0 ? 2 : 0);  // first page of the stream
    page += std::string(8, '\0');                      // granule position
    page += std::string("\x01\x02\x03\x04", 4);        // serial number
    for (int i = 0; i < 4; ++i) {
        page += static_cast<char>((sequence >> (8 * i)) & 0xFF);
    }
    page += std::string(4, '\0');                        // checksum, filled in below
    page += static_cast<char>(packet.size() / 255 + 1);  // packets under 64 kB only
    page += std::string(packet.size() / 255, '\xFF');
    page += static_cast<char>(packet.size() % 255);
    page += packet;
    const uint32_t crc = oggCrc(page);
    for (int i = 0; i < 4; ++i) {
        page[22 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return page;
}

}  // namespace reel::test
