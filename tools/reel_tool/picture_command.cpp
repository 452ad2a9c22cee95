// reel-tool picture: one SVG file against the picture profile and what drawing it costs, as a
// movie judges its pictures, for an author checking a drawing before it goes into a movie.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/movie/movie_archive.h"
#include "runtime/movie/movie_limits.h"
#include "runtime/svg/svg_cost.h"
#include "runtime/svg/svg_profile.h"
#include "tools/reel_tool/commands.h"

namespace reel::tool {

namespace {

// Rounds up, so a cost is never shown smaller than it is: one byte over 3 MiB prints as 4 MiB,
// exactly 3 MiB as 3.
std::string mib(uint64_t bytes) {
    return std::to_string((bytes + limits::kMiB - 1) / limits::kMiB) + " MiB";
}

// Three significant digits, not three decimals: 0.01234 prints as "0.0123 s".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g s", value);
    return text;
}

int runPicture(const Args& args) {
    // The size comes as a pair: either the file alone, or the file with both WIDTH and HEIGHT.
    if (args.size() != 1 && args.size() != 3) {
        return usageError("picture");
    }
    const std::string& file = args[0];
    EntryRead read = readWholeFile(file, limits::kPictureTextBytes);
    if (read.tooLarge || !read.error.empty()) {
        std::printf(
            "%s: %s\n", file.c_str(),
            read.tooLarge ? "the file is larger than 64 MiB" : ("the file " + read.error).c_str());
        return 1;
    }
    const svg::ProfileResult profiled = svg::profilePicture(read.bytes);
    if (!profiled.ok()) {
        // A message with a line number follows the colon directly, in the FILE:LINE style; one
        // without gets a space first.
        std::printf("%s:%s%s\n", file.c_str(), profiled.line ? "" : " ",
                    profiled.message().c_str());
        return 1;
    }
    // By default as large as a full-stage picture is drawn: fitted into the largest window.
    const svg::Picture& picture = *profiled.picture;
    double width = limits::kOutputWidth, height = limits::kOutputHeight;
    if (args.size() == 3) {
        char* end = nullptr;
        width = std::strtod(args[1].c_str(), &end);
        const bool widthRead = *end == '\0';
        height = std::strtod(args[2].c_str(), &end);
        // Each number must use up its whole argument, so "100px" is refused. The test is written
        // !(width > 0) because strtod also reads "nan", for which every comparison is false; an
        // empty argument reads as 0 and fails here too. The bound on the product also stops "inf".
        if (!widthRead || *end != '\0' || !(width > 0) || !(height > 0) || width * height > 1e9) {
            return usageError("picture");
        }
    } else if (picture.width > 0 && picture.height > 0) {
        // The smaller ratio keeps the proportions and lets both sides fit. A 200 x 100 picture in
        // a window of 1000 x 800 has ratios 5 and 8, so it is judged at 1000 x 500. Without a
        // positive size of its own the picture is judged at the full window size.
        const double fit = std::fmin(width / picture.width, height / picture.height);
        width = std::ceil(picture.width * fit);
        height = std::ceil(picture.height * fit);
    }
    const svg::PictureCost cost = svg::pictureCost(picture, width, height);
    if (!cost.fault.empty()) {
        std::printf("%s: %s\n", file.c_str(), cost.fault.c_str());
        return 1;
    }
    const double total = cost.totalSeconds();
    const svg::CostPart part = cost.largestPart();
    // Time and memory must both be within their limits, each limit itself included. The line below
    // is printed either way, so the author sees the figures of a picture that passes; only the
    // word and the exit code differ.
    const bool within =
        total <= limits::kPictureSeconds && cost.drawBytes <= limits::kPictureDrawBytes;
    std::printf(
        "%s: %s: drawn at %.0f x %.0f pixels it takes about %s of one core (the limit "
        "of a picture %s; the most of it %s), %s of memory; %zu elements, %zu bytes of "
        "text, %llu pixels of images\n",
        file.c_str(), within ? "ok" : "too costly", width, height, seconds(total).c_str(),
        seconds(limits::kPictureSeconds).c_str(), svg::costPartName(part),
        mib(cost.drawBytes).c_str(), picture.elements, picture.characters,
        static_cast<unsigned long long>(picture.imagePixels));
    return within ? 0 : 1;
}

// Static construction puts the command in the registry before main looks it up; nothing else
// refers to this object.
const CommandRegistration kPicture{"picture", "FILE.svg [WIDTH HEIGHT]",
                                   "checks one SVG against the picture profile and its cost",
                                   runPicture};

}  // namespace

}  // namespace reel::tool
