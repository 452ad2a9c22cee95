/*
 * Checks the graph of symbols and their placements for cycles and for chains longer than the
 * limit. checkNesting first has heightsOf walk the whole graph, which reports the cycles it meets
 * and gives each symbol a height. A cycle ends the check there, since heights mean little in a
 * graph that loops. Otherwise the greatest height is held against the limit, and chainDown finds
 * one chain of that length for the message.
 */
#include "runtime/movie/movie_manifest.h"

#include <algorithm>
#include <cstdint>

#include "runtime/movie/manifest_json.h"
#include "runtime/movie/movie_limits.h"

namespace reel {

std::string atSymbol(const SymbolPosition& where, size_t index, std::string_view place) {
    // Calling an empty std::function throws, so without positions the bare place is returned.
    if (!where) {
        return std::string(place);
    }
    return manifest::join(manifest::positionText(where(index)), place);
}

namespace {

// The ids of `symbols` joined by " > ", long chains cut in the middle.
std::string chain(const Movie& movie, const std::vector<int>& symbols) {
    constexpr size_t kShown = 12;
    std::string text;
    for (size_t i = 0; i < symbols.size(); ++i) {
        // Of 14 symbols the first 12 are printed, then "(1 more)", then the last, because i jumps
        // to the end. Thirteen are printed whole: nothing would be left out between the twelfth
        // and the last.
        if (i == kShown && symbols.size() > kShown + 1) {
            text += " > ... (" + std::to_string(symbols.size() - kShown - 1) + " more)";
            i = symbols.size() - 1;
        }
        if (!text.empty()) {
            text += " > ";
        }
        text += movie.symbols[static_cast<size_t>(symbols[i])].id;
    }
    return text;
}

bool namesSymbol(const Movie& movie, const Placement& placement) {
    return placement.symbol >= 0 && static_cast<size_t>(placement.symbol) < movie.symbols.size();
}

// Every placement is an edge from the symbol that places to the symbol placed. A walk with its
// own stack (no recursion, whatever the file) reports the cycles and finds the height of every
// symbol (1: it places no symbol). False when there was a cycle.
bool heightsOf(const Movie& movie, Faults& faults, const SymbolPosition& where,
               std::vector<int>& height) {
    const size_t count = movie.symbols.size();
    // kOnStack marks a symbol on the chain being walked, so meeting it again closes a cycle. kDone
    // marks a final height, so a symbol placed by many others is walked once.
    enum : uint8_t { kNew, kOnStack, kDone };
    std::vector<uint8_t> state(count, kNew);
    height.assign(count, 1);
    std::vector<size_t> stackPosition(count, 0);
    struct Step {
        int symbol;
        size_t next;
    };
    std::vector<Step> stack;
    bool cycle = false;
    for (size_t start = 0; start < count; ++start) {
        if (state[start] != kNew) {
            continue;
        }
        state[start] = kOnStack;
        stackPosition[start] = 0;
        stack.push_back({static_cast<int>(start), 0});
        while (!stack.empty()) {
            const auto node = static_cast<size_t>(stack.back().symbol);
            const std::vector<Placement>& placements = movie.symbols[node].placements;
            if (stack.back().next < placements.size()) {
                // next moves on before the push below, so that the walk resumes at the following
                // placement when it comes back to this symbol.
                const Placement& placed = placements[stack.back().next++];
                if (!namesSymbol(movie, placed)) {
                    continue;
                }
                const int child = placed.symbol;
                const auto c = static_cast<size_t>(child);
                if (state[c] == kOnStack) {
                    cycle = true;
                    std::vector<int> loop;
                    // The stack from c upwards is the cycle, and child is added again to close it.
                    // With A, B, C on the stack and C placing B, the message shows B > C > B.
                    for (size_t i = stackPosition[c]; i < stack.size(); ++i) {
                        loop.push_back(stack[i].symbol);
                    }
                    loop.push_back(child);
                    faults.add(atSymbol(where, c, manifest::symbolPlace(movie, c)),
                               "contains itself: " + chain(movie, loop));
                } else if (state[c] == kNew) {
                    state[c] = kOnStack;
                    stackPosition[c] = stack.size();
                    stack.push_back({child, 0});
                }
                continue;
            }
            // The children have been walked by now. If A places B and B places C, then C gets 1, B
            // 2 and A 3. A child still on the stack is part of a cycle and has no final height to
            // use.
            for (const Placement& p : placements) {
                const auto c = static_cast<size_t>(p.symbol);
                if (namesSymbol(movie, p) && state[c] == kDone) {
                    height[node] = std::max(height[node], height[c] + 1);
                }
            }
            state[node] = kDone;
            stack.pop_back();
        }
    }
    return !cycle;
}

// The chain down from `top`, always to a child one level less high.
std::vector<int> chainDown(const Movie& movie, const std::vector<int>& height, int top) {
    std::vector<int> path{top};
    while (height[static_cast<size_t>(path.back())] > 1) {
        const Symbol& symbol = movie.symbols[static_cast<size_t>(path.back())];
        for (const Placement& p : symbol.placements) {
            if (namesSymbol(movie, p) && height[static_cast<size_t>(p.symbol)] ==
                                             height[static_cast<size_t>(path.back())] - 1) {
                path.push_back(p.symbol);
                break;
            }
        }
    }
    return path;
}

}  // namespace

void checkNesting(const Movie& movie, Faults& faults, const SymbolPosition& where) {
    std::vector<int> height;
    if (!heightsOf(movie, faults, where, height)) {
        return;
    }
    // Without symbols max_element returns end(), which must not be dereferenced. Among equally
    // high symbols the first is reported, and a height equal to the limit passes.
    auto deepest = std::max_element(height.begin(), height.end());
    if (deepest == height.end() || *deepest <= limits::kNestingDepth) {
        return;
    }
    const std::vector<int> path =
        chainDown(movie, height, static_cast<int>(deepest - height.begin()));
    const auto top = static_cast<size_t>(path.front());
    faults.add(atSymbol(where, top, manifest::symbolPlace(movie, top)),
               "placements nest " + std::to_string(*deepest) + " symbols deep, past the limit of " +
                   std::to_string(limits::kNestingDepth) + ": " + chain(movie, path));
}

}  // namespace reel
