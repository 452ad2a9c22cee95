#pragma once

// Helpers of the walk and load benchmarks: the process's peak resident memory (reset, read),
// a scene load timed as the loader runs it, and a movie whose sounds are made longer by
// chaining copies of each Ogg Opus stream.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/load/loaded_movie.h"
#include "runtime/movie/movie_reader.h"

namespace bench {

// Starts counting the peak resident memory afresh (Linux; elsewhere it keeps the whole run's).
inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident memory since the last reset, in MiB; 0 where it cannot be read.
inline double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream in(line.substr(6));
            double kib = 0;
            in >> kib;
            return kib / 1024;
        }
    }
    return 0;
}

struct LoadTiming {
    double ms = 0;
    std::string error;
    reel::LoadedMoviePtr movie;
    double readMs = 0;  // of ms, reading the file (unzipping, the manifest)
};

// Reads, parses and prepares the movie at `path`, as a load does (by a player with `pictures`),
// timed.
inline LoadTiming timeLoad(const std::filesystem::path& path, const std::string& label,
                           const reel::PictureHooksPtr& pictures = {}) {
    const auto t0 = std::chrono::steady_clock::now();
    reel::ReadResult read = reel::readMovieFile(path);
    if (!read.ok()) {
        return {0, read.error(), nullptr};
    }
    const auto tRead = std::chrono::steady_clock::now();
    reel::PrepareResult prepared =
        reel::prepareMovie(read.movie, label, reel::SoundCheck::Stream, pictures);
    const auto t1 = std::chrono::steady_clock::now();
    if (!prepared.movie) {
        return {0, prepared.error(), nullptr};
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(),
            {},
            prepared.movie,
            std::chrono::duration<double, std::milli>(tRead - t0).count()};
}

// The CRC of an Ogg page (polynomial 0x04c11db7, unreflected, starting at 0).
inline uint32_t oggCrc(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

// `stream` followed by copies of itself, `times` links in all, each link under its own serial
// number: a chained Ogg Opus stream `times` as long. Empty when the pages do not parse.
inline std::string chainedOgg(const std::string& stream, int times) {
    std::string out;
    for (int link = 0; link < times; ++link) {
        std::string copy = stream;
        size_t at = 0;
        while (at + 27 <= copy.size()) {
            auto* page = reinterpret_cast<unsigned char*>(copy.data() + at);
            if (copy.compare(at, 4, "OggS") != 0) {
                return {};
            }
            const size_t segments = page[26];
            if (at + 27 + segments > copy.size()) {
                return {};
            }
            size_t body = 0;
            for (size_t s = 0; s < segments; ++s) {
                body += page[27 + s];
            }
            const size_t size = 27 + segments + body;
            if (at + size > copy.size()) {
                return {};
            }
            page[14] = static_cast<unsigned char>(page[14] + link);  // a serial of its own
            std::fill(page + 22, page + 26, 0);
            const uint32_t crc = oggCrc(page, size);
            for (int b = 0; b < 4; ++b) {
                page[22 + b] = static_cast<unsigned char>(crc >> (8 * b));
            }
            at += size;
        }
        out += copy;
    }
    return out;
}

// `movie` with every sound `times` as long.
inline reel::MoviePtr withLongerSounds(const reel::MoviePtr& movie, int times) {
    auto longer = std::make_shared<reel::Movie>(*movie);
    for (const auto& [soundClass, asset] : movie->soundLibrary) {
        auto it = longer->assets.find(asset);
        if (it != longer->assets.end() && it->second) {
            it->second = std::make_shared<const std::string>(chainedOgg(*it->second, times));
        }
    }
    return longer;
}

}  // namespace bench
