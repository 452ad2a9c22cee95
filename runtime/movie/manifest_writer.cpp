/*
 * Turns a Movie into its manifest, tab-indented JSON text ending in a newline. The movie's own
 * fields come first, then the sound library, then the symbols, each of which pulls in its
 * placements and their keyframes. The JSON type keeps insertion order, so the order of the
 * assignments is the order of the keys in the text. Many values equal to their defaults are left
 * out, and symbol indexes are written as ids. Asset bytes and the file size are not written.
 */
#include "runtime/movie/movie_manifest.h"

#include <nlohmann/json.hpp>

#include "runtime/movie/movie_names.h"

namespace reel {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson rectJson(const Rect& r) {
    return OrderedJson::array({r.x, r.y, r.width, r.height});
}

// An index outside the symbol list, such as the default -1, gives an empty id instead of reading
// out of range.
std::string symbolId(const Movie& movie, int index) {
    if (index < 0 || static_cast<size_t>(index) >= movie.symbols.size()) {
        return {};
    }
    return movie.symbols[static_cast<size_t>(index)].id;
}

OrderedJson keyJson(const Keyframe& key) {
    OrderedJson out = {{"frame", key.frame}, {"x", key.x}, {"y", key.y}};
    // A default-built key supplies the values to compare with, so a change to the defaults in
    // Keyframe also changes what is left out here. A key at frame 3 with scaleX 2 and alpha 1 gets
    // "scaleX" but no "alpha".
    const Keyframe plain;
    if (key.scaleX != plain.scaleX) {
        out["scaleX"] = key.scaleX;
    }
    if (key.scaleY != plain.scaleY) {
        out["scaleY"] = key.scaleY;
    }
    if (key.rotation != plain.rotation) {
        out["rotation"] = key.rotation;
    }
    if (key.alpha != plain.alpha) {
        out["alpha"] = key.alpha;
    }
    if (key.tween) {
        out["tween"] = true;
    }
    return out;
}

OrderedJson placementJson(const Movie& movie, const Symbol& owner, const Placement& p) {
    OrderedJson out = {{"symbol", symbolId(movie, p.symbol)}};
    if (!p.name.empty()) {
        out["name"] = p.name;
    }
    // A button has a single frame, so its placements carry no run of frames. For other owners this
    // is a two-number array, first and last frame, both inclusive.
    if (owner.kind != SymbolKind::Button) {
        out["frames"] = {p.firstFrame, p.lastFrame};
    }
    OrderedJson keys = OrderedJson::array();
    for (const Keyframe& key : p.keys) {
        keys.push_back(keyJson(key));
    }
    out["keys"] = std::move(keys);
    if (!p.visible) {
        out["visible"] = false;
    }
    if (!p.takesTaps) {
        out["taps"] = false;
    }
    // Eight numbers whose position gives their meaning: four multipliers, then four offsets, each
    // in the order red, green, blue, alpha.
    if (p.color) {
        const ColorTransform& c = *p.color;
        out["color"] = {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                        c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
    }
    return out;
}

OrderedJson symbolJson(const Movie& movie, const Symbol& symbol) {
    OrderedJson out = {{"id", symbol.id}};
    switch (symbol.kind) {
        case SymbolKind::Picture:
            out["kind"] = "picture";
            out["asset"] = symbol.asset;
            out["bounds"] = rectJson(symbol.bounds);
            // A picture ends here, so placements, actions or sounds set on one are not written.
            return out;
        case SymbolKind::Button:
            out["kind"] = "button";
            out["hit"] = rectJson(symbol.hitArea);
            break;
        case SymbolKind::Clip:
            out["kind"] = "clip";
            if (!symbol.className.empty()) {
                out["class"] = symbol.className;
            }
            out["frames"] = symbol.frameCount;
            break;
    }
    OrderedJson placements = OrderedJson::array();
    for (const Placement& p : symbol.placements) {
        placements.push_back(placementJson(movie, symbol, p));
    }
    out["placements"] = std::move(placements);
    // Actions and sounds are written for clips only; a button is complete once its placements are
    // in.
    if (symbol.kind == SymbolKind::Button) {
        return out;
    }
    if (!symbol.actions.empty()) {
        OrderedJson actions = OrderedJson::array();
        for (const FrameAction& a : symbol.actions) {
            OrderedJson action = {{"frame", a.frame}, {"do", actionName(a.kind)}};
            // Stop and play have no destination, so their target is dropped even if it is set.
            if (a.kind == FrameActionKind::GotoAndStop || a.kind == FrameActionKind::GotoAndPlay) {
                action["to"] = a.target;
            }
            actions.push_back(std::move(action));
        }
        out["actions"] = std::move(actions);
    }
    if (!symbol.sounds.empty()) {
        OrderedJson sounds = OrderedJson::array();
        for (const FrameSound& s : symbol.sounds) {
            // The two pairs become one object appended to the array, because each starts with a
            // string key.
            sounds.push_back({{"frame", s.frame}, {"class", s.soundClass}});
        }
        out["sounds"] = std::move(sounds);
    }
    return out;
}

}  // namespace

std::string writeManifest(const Movie& movie) {
    OrderedJson out = {{"format", movie.formatVersion},
                       {"name", movie.name},
                       {"frameRate", movie.frameRate},
                       {"stage", {{"width", movie.stageWidth}, {"height", movie.stageHeight}}},
                       {"root", symbolId(movie, movie.rootSymbol)}};
    if (!movie.soundLibrary.empty()) {
        OrderedJson sounds = OrderedJson::array();
        // The map iterates in order of class name, so the same library gives the same text each
        // time.
        for (const auto& [soundClass, asset] : movie.soundLibrary) {
            sounds.push_back({{"class", soundClass}, {"asset", asset}});
        }
        out["sounds"] = std::move(sounds);
    }
    OrderedJson symbols = OrderedJson::array();
    for (const Symbol& symbol : movie.symbols) {
        symbols.push_back(symbolJson(movie, symbol));
    }
    out["symbols"] = std::move(symbols);
    // Invalid UTF-8 in a name is replaced rather than thrown; the read-back check refuses it.
    return out.dump(1, '\t', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace reel
