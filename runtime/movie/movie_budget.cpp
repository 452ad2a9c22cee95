#include "runtime/movie/movie_budget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "runtime/movie/movie_limits.h"

namespace reel {

namespace {

// Counts stop here, far past any limit, so that sums of them never overflow.
constexpr uint64_t kSaturated = uint64_t{1} << 40;

uint64_t add(uint64_t a, uint64_t b) {
    return std::min(a + b, kSaturated);  // both at most kSaturated: no wrap
}

uint64_t scaled(uint64_t bytes, double areaScale) {
    const double value = static_cast<double>(bytes) * areaScale;
    return value >= static_cast<double>(kSaturated) ? kSaturated : static_cast<uint64_t>(value);
}

// The largest factor by which a placement enlarges the area of what it places.
double areaScale(const Placement& p) {
    double largest = 0;
    for (const Keyframe& k : p.keys) {
        largest = std::max(largest, std::fabs(k.scaleX * k.scaleY));
    }
    return largest;
}

// The most raster bytes a clip shows on one frame: a sweep over the frames where placements
// start and end. A symbol placed more than once at a time is drawn from one raster, at the
// largest scale it stands at.
uint64_t clipRasterBytes(const Symbol& clip, const std::vector<SymbolCost>& costs) {
    struct Event {
        int frame;
        bool starts;
        size_t placement;
    };
    std::vector<Event> events;
    events.reserve(2 * clip.placements.size());
    for (size_t i = 0; i < clip.placements.size(); ++i) {
        events.push_back({clip.placements[i].firstFrame, true, i});
        events.push_back({clip.placements[i].lastFrame + 1, false, i});
    }
    // Within a frame, what ends goes before what starts.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.starts < b.starts;
    });
    std::map<int, std::multiset<uint64_t>> shown;  // child symbol -> bytes of each placement
    uint64_t total = 0;
    uint64_t most = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const Placement& p = clip.placements[events[i].placement];
        std::multiset<uint64_t>& sizes = shown[p.symbol];
        const uint64_t before = sizes.empty() ? 0 : *sizes.rbegin();
        const uint64_t bytes =
            scaled(costs[static_cast<size_t>(p.symbol)].rasterBytes, areaScale(p));
        if (events[i].starts) {
            sizes.insert(bytes);
        } else {
            sizes.erase(sizes.find(bytes));
        }
        const uint64_t after = sizes.empty() ? 0 : *sizes.rbegin();
        total = total - before + after;
        const bool frameDone = i + 1 == events.size() || events[i + 1].frame != events[i].frame;
        if (frameDone) {
            most = std::max(most, total);
        }
    }
    return std::min(most, kSaturated);
}

std::string mib(uint64_t bytes) {
    return std::to_string(bytes / limits::kMiB) + " MiB";
}

std::string symbolPlace(const Movie& movie, size_t index) {
    return "symbol " + inQuotes(movie.symbols[index].id);
}

}  // namespace

std::vector<int> childrenFirst(const Movie& movie) {
    const size_t count = movie.symbols.size();
    std::vector<uint8_t> seen(count, 0);
    std::vector<int> order;
    order.reserve(count);
    std::vector<std::pair<int, size_t>> stack;
    for (size_t start = 0; start < count; ++start) {
        if (seen[start]) {
            continue;
        }
        seen[start] = 1;
        stack.push_back({static_cast<int>(start), 0});
        while (!stack.empty()) {
            auto& [symbol, next] = stack.back();
            const std::vector<Placement>& placements =
                movie.symbols[static_cast<size_t>(symbol)].placements;
            if (next < placements.size()) {
                const auto child = static_cast<size_t>(placements[next++].symbol);
                if (!seen[child]) {
                    seen[child] = 1;
                    stack.push_back({static_cast<int>(child), 0});
                }
                continue;
            }
            order.push_back(symbol);
            stack.pop_back();
        }
    }
    return order;
}

std::vector<SymbolCost> symbolCosts(const Movie& movie) {
    std::vector<SymbolCost> costs(movie.symbols.size());
    for (const int index : childrenFirst(movie)) {
        const Symbol& symbol = movie.symbols[static_cast<size_t>(index)];
        SymbolCost& cost = costs[static_cast<size_t>(index)];
        cost.objects = 1;
        for (const Placement& p : symbol.placements) {
            cost.objects = add(cost.objects, costs[static_cast<size_t>(p.symbol)].objects);
        }
        switch (symbol.kind) {
            case SymbolKind::Picture: {
                const double pixels =
                    std::ceil(symbol.bounds.width) * std::ceil(symbol.bounds.height);
                cost.rasterBytes = scaled(4, pixels);
                break;
            }
            case SymbolKind::Button:
                // A button's looks are all built, and any of them may show.
                for (const Placement& p : symbol.placements) {
                    cost.rasterBytes =
                        add(cost.rasterBytes,
                            scaled(costs[static_cast<size_t>(p.symbol)].rasterBytes, areaScale(p)));
                }
                break;
            case SymbolKind::Clip:
                cost.rasterBytes = clipRasterBytes(symbol, costs);
                break;
        }
    }
    return costs;
}

void checkMovieBudget(const Movie& movie, Faults& faults, const SymbolPosition& where) {
    const std::vector<SymbolCost> costs = symbolCosts(movie);
    // In children-first order, the first symbol past a limit is the one that passes it (its
    // children stay within), which is the one to name.
    for (const int index : childrenFirst(movie)) {
        const SymbolCost& cost = costs[static_cast<size_t>(index)];
        if (cost.objects > limits::kObjects) {
            faults.add(
                atSymbol(where, static_cast<size_t>(index),
                         symbolPlace(movie, static_cast<size_t>(index))),
                "makes " +
                    (cost.objects >= kSaturated ? std::string("more than ") : std::string()) +
                    std::to_string(cost.objects) +
                    " objects through its placements, past the limit of " +
                    std::to_string(limits::kObjects));
            return;
        }
    }
    for (const int index : childrenFirst(movie)) {
        const SymbolCost& cost = costs[static_cast<size_t>(index)];
        if (cost.rasterBytes > limits::kFrameRasterBytes) {
            faults.add(
                atSymbol(where, static_cast<size_t>(index),
                         symbolPlace(movie, static_cast<size_t>(index))),
                "one frame shows " +
                    (cost.rasterBytes >= kSaturated ? std::string("more than ") : std::string()) +
                    mib(cost.rasterBytes) + " of pictures, past the limit of " +
                    mib(limits::kFrameRasterBytes));
            return;
        }
    }
}

}  // namespace reel
