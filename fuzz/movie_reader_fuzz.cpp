// Feeds arbitrary bytes to the movie file reader: it must fail cleanly or give a movie, never
// crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/movie/movie_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reel::ReadResult result = reel::readMovie(bytes, "fuzz.reel");
    // Exactly one of the two: a movie, or the faults that kept it from being one.
    if (result.ok() != result.errors.empty()) {
        __builtin_trap();
    }
    return 0;
}
