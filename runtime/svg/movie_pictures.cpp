/*
 * Checks a movie's pictures before they are drawn: parses those not parsed yet, estimates what
 * drawing each costs at the largest scale the movie shows it, and compares that with limits per
 * picture and for the whole movie. Scales are carried from parents down to the symbols they place,
 * turned into canvas sizes in pixels, and each asset is costed once per canvas size. The first
 * limit passed ends the check with a message naming a picture; an empty string means that all of
 * them passed.
 */
#include "runtime/svg/movie_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/movie/movie_budget.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"
#include "runtime/svg/svg_cost.h"
#include "runtime/svg/svg_profile.h"

namespace reel::svg {

namespace {

// The largest factor by which a placement enlarges what it places, on either axis.
double placementScale(const Placement& p) {
    // A placement without keys gives 0, which leaves its child at the floor of 1 set in
    // largestScales.
    double largest = 0;
    for (const Keyframe& k : p.keys) {
        // The sign only mirrors, so a scale of -3 enlarges as much as 3.
        largest = std::max({largest, std::fabs(k.scaleX), std::fabs(k.scaleY)});
    }
    return std::min(largest, limits::kCoordinate);
}

// For each symbol, the largest scale the movie shows it at, relative to the stage: its root at
// 1, and every symbol at least 1 (code may place any symbol on the stage as it is).
std::vector<double> largestScales(const Movie& movie) {
    std::vector<double> scale(movie.symbols.size(), 1);
    // Going through parents first means a symbol's own scale is final before it is multiplied into
    // what it places. In the other order a grandchild would miss the enlargement of its
    // grandparent.
    std::vector<int> order = childrenFirst(movie);
    std::reverse(order.begin(), order.end());  // parents first
    for (const int index : order) {
        const Symbol& symbol = movie.symbols[static_cast<size_t>(index)];
        for (const Placement& p : symbol.placements) {
            double& child = scale[static_cast<size_t>(p.symbol)];
            // The largest use wins: under a parent at 2, a placement scaled by 3 raises the child
            // to 6, and a later one giving 0.5 changes nothing. The cap stops deep nesting from
            // multiplying up to infinity.
            child = std::min(std::max(child, scale[static_cast<size_t>(index)] * placementScale(p)),
                             1e12);
        }
    }
    return scale;
}

// Two significant digits below ten and whole seconds from there: 0.034 gives "0.034 s", 12.4 gives
// "12 s".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.2g s" : "%.0f s", value);
    return text;
}

// Rounds up, so a single byte reads as 1 MiB and an amount just past a limit of whole MiB is never
// printed as equal to it.
std::string mib(uint64_t bytes) {
    return std::to_string((bytes + limits::kMiB - 1) / limits::kMiB) + " MiB";
}

// "picture 'bg' (pictures/bg.svg" + where + ")"
std::string place(const Symbol& symbol, const std::string& where = {}) {
    std::string asset = inQuotes(symbol.asset);
    // Drops the first and last characters, the quotes, and keeps the rest as inQuotes wrote it,
    // since the path stands in parentheses here.
    asset = asset.substr(1, asset.size() - 2);
    return "picture " + inQuotes(symbol.id) + " (" + asset + where + ")";
}

// `symbol` points into the movie's own symbols, so a Measured must not outlive the movie or a
// change to that list.
struct Measured {
    const Symbol* symbol;
    PictureCost cost;
};

std::string windowSize() {
    return std::to_string(static_cast<int>(limits::kOutputWidth)) + " x " +
           std::to_string(static_cast<int>(limits::kOutputHeight));
}

// The canvas a picture is drawn on at `scale`: its bounds, within the raster limit.
std::pair<double, double> canvasOf(const Symbol& symbol, double scale) {
    double width = std::ceil(symbol.bounds.width * scale);
    double height = std::ceil(symbol.bounds.height * scale);
    const double most = static_cast<double>(limits::kPictureRasterPixels);
    if (width * height > most) {
        // The square root spreads the reduction over both axes and keeps the proportions: at four
        // times the pixel limit, width and height are each halved. Rounding up afterwards may end
        // slightly above the limit.
        const double shrink = std::sqrt(most / (width * height));
        width = std::ceil(width * shrink);
        height = std::ceil(height * shrink);
    }
    return {width, height};
}

// What one picture may not be or cost, drawn on a canvas of `width` x `height`.
std::string pictureFault(const Symbol& symbol, const Picture& picture, const PictureCost& cost,
                         double width, double height) {
    // This comes first, so a fault found while costing is reported in place of any limit the
    // figures might pass.
    if (!cost.fault.empty()) {
        return place(symbol) + ": " + cost.fault;
    }
    if (picture.characters > limits::kPictureCharacters) {
        return place(symbol) + ": its texts hold " + std::to_string(picture.characters) +
               " bytes, past the limit of " + std::to_string(limits::kPictureCharacters);
    }
    if (picture.imagePixels > limits::kEmbeddedPixels) {
        return place(symbol) + ": the images it embeds have " +
               std::to_string(picture.imagePixels) + " pixels, past the limit of " +
               std::to_string(limits::kEmbeddedPixels);
    }
    const double picSeconds = cost.totalSeconds();
    if (picSeconds > limits::kPictureSeconds) {
        // Naming the costliest part tells the picture's maker what to simplify first.
        const CostPart part = cost.largestPart();
        return place(symbol) + ": drawing it as large as the movie shows it (" +
               std::to_string(static_cast<int>(width)) + " x " +
               std::to_string(static_cast<int>(height)) + " pixels in a window of " + windowSize() +
               ") takes about " + seconds(picSeconds) + " of one core, past the limit of " +
               seconds(limits::kPictureSeconds) + " (the most of it " + costPartName(part) + ", " +
               seconds(cost.seconds[static_cast<size_t>(part)]) + ")";
    }
    if (cost.drawBytes > limits::kPictureDrawBytes) {
        return place(symbol) + ": drawing it as large as the movie shows it takes about " +
               mib(cost.drawBytes) + " of memory, past the limit of " +
               mib(limits::kPictureDrawBytes) + " (layers, masks, filters and tiles at once)";
    }
    return {};
}

// What the movie's parsed pictures hold together, each asset once.
struct Held {
    size_t elements = 0, characters = 0;
    uint64_t pixels = 0, bytes = 0;

    // Adds a picture; the fault when that takes the movie past a limit.
    std::string add(const Symbol& symbol, const Picture& picture, const PictureCost& cost) {
        // The totals are raised before they are compared, so a refused picture stays counted; the
        // caller gives up at the first fault. A total exactly at its limit still passes.
        elements += picture.elements;
        characters += picture.characters;
        pixels += picture.imagePixels;
        bytes += cost.heldBytes;
        auto past = [&](const char* what, uint64_t value, uint64_t limit) {
            return place(symbol) + " takes the movie's pictures past " + std::to_string(limit) +
                   " " + what + " in all (" + std::to_string(value) + ")";
        };
        if (elements > limits::kMovieElements) {
            return past("elements", elements, limits::kMovieElements);
        }
        if (characters > limits::kMovieCharacters) {
            return past("bytes of text", characters, limits::kMovieCharacters);
        }
        if (pixels > limits::kMovieEmbeddedPixels) {
            return past("pixels of embedded images", pixels, limits::kMovieEmbeddedPixels);
        }
        if (bytes > limits::kMovieHeldBytes) {
            return place(symbol) + " takes what the movie's pictures hold in memory past " +
                   mib(limits::kMovieHeldBytes) + " (about " + mib(bytes) + ")";
        }
        return {};
    }
};

}  // namespace

std::string checkMoviePictures(const Movie& movie, std::map<std::string, PicturePtr>& pictures) {
    // The smaller ratio fits the whole stage into the window: with ratios of 2 and 1.5, the stage
    // is shown at 1.5.
    const double output = std::min(limits::kOutputWidth / movie.stageWidth,
                                   limits::kOutputHeight / movie.stageHeight);
    const std::vector<double> scales = largestScales(movie);
    // A raster is made at the next step of eight a doubling above the scale it is drawn at.
    const double step = std::exp2(1.0 / 8);
    // Keyed by everything pictureCost is given, so symbols that share an asset and a canvas size
    // share one result.
    std::map<std::tuple<std::string, double, double>, PictureCost> costs;
    std::vector<Measured> measured;
    std::set<std::string> counted;
    Held held;
    double time = 0;
    for (size_t i = 0; i < movie.symbols.size(); ++i) {
        const Symbol& symbol = movie.symbols[i];
        if (symbol.kind != SymbolKind::Picture) {
            continue;
        }
        auto bytes = movie.assets.find(symbol.asset);
        if (bytes == movie.assets.end() || !bytes->second) {
            return place(symbol) + ": its asset is missing";
        }
        // Pictures already in the map are not parsed again, and new ones are left there for the
        // caller. If parsing fails, the entry stays behind as null.
        PicturePtr& picture = pictures[symbol.asset];
        if (!picture) {
            ProfileResult profiled = profilePicture(*bytes->second);
            if (!profiled.ok()) {
                return place(symbol, profiled.line ? ":" + std::to_string(profiled.line) + ":" +
                                                         std::to_string(profiled.column)
                                                   : std::string()) +
                       ": " + profiled.fault;
            }
            picture = profiled.picture;
        }
        // One full step is added as the upper bound of that rounding: 100 units shown at scale 1
        // are costed as 110 pixels, from 109.05.
        const auto [width, height] = canvasOf(symbol, output * scales[i] * step);
        auto key = std::make_tuple(symbol.asset, width, height);
        auto found = costs.find(key);
        // A picture drawn into the same box at the same scale is rasterised once.
        const bool fresh = found == costs.end();
        if (fresh) {
            found = costs.emplace(key, pictureCost(*picture, width, height)).first;
        }
        const PictureCost& cost = found->second;
        if (std::string fault = pictureFault(symbol, *picture, cost, width, height);
            !fault.empty()) {
            return fault;
        }
        // Only a new canvas adds drawing time, while the same asset at another size counts again.
        if (fresh) {
            measured.push_back({&symbol, cost});
            time += cost.totalSeconds();
        }
        // What is held counts once per asset, whatever the number of symbols or sizes using it.
        if (counted.insert(symbol.asset).second) {
            if (std::string fault = held.add(symbol, *picture, cost); !fault.empty()) {
                return fault;
            }
        }
    }
    if (time > limits::kMovieSeconds) {
        // Time grows only together with `measured`, so there is an element to find here. Among
        // equals the earliest symbol is named.
        const auto dearest = std::max_element(
            measured.begin(), measured.end(), [](const Measured& a, const Measured& b) {
                return a.cost.totalSeconds() < b.cost.totalSeconds();
            });
        return "drawing every picture of the movie once, as large as it shows them in a window "
               "of " +
               windowSize() + ", takes about " + seconds(time) +
               " of one core, past the limit of " + seconds(limits::kMovieSeconds) +
               " (the dearest: " + place(*dearest->symbol) + ", " +
               seconds(dearest->cost.totalSeconds()) + ")";
    }
    return {};
}

}  // namespace reel::svg
