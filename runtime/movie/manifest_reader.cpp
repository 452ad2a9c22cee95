/*
 * Turns the text of movie.json into a Movie, a list of the asset files it uses and a list of
 * faults. parseManifest checks the encoding, builds the JSON tree together with the positions of
 * its nodes, and hands both to ManifestParser, which walks the tree from the top. Reading goes on
 * after most faults, so that one run can report several; a faulty item is usually left out, and
 * the movie may then be only partly filled. Order matters: the sound library is read before the
 * symbols, every symbol's id before any symbol's body, and the whole-movie checks come last.
 */
#include "runtime/movie/movie_manifest.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "runtime/movie/manifest_json.h"
#include "runtime/movie/movie_budget.h"
#include "runtime/movie/movie_names.h"
#include "runtime/movie/text_encoding.h"

namespace reel {

namespace {

using manifest::Checker;
using manifest::describe;
using manifest::join;
using manifest::Json;

// Reads one document into the caller's movie, uses and faults, which it holds by reference and
// which must outlive it, as must the positions. The look-up members fill up during parse() and are
// not cleared, so an instance serves for a single document.
class ManifestParser {
  public:
    ManifestParser(Movie& movie, std::vector<AssetUse>& uses, Faults& faults,
                   const manifest::Positions& positions)
        : m_movie(movie),
          m_uses(uses),
          m_faults(faults),
          m_positions(positions),
          m_check(faults, positions) {}

    void parse(const Json& root);

  private:
    void parseStage(const Json& stage);
    void parseLibrary(const Json& sounds);
    // False when the list itself could not be read (not an array, too long).
    bool parseSymbols(const Json& symbols);
    void parseSymbolBody(const Json& item, Symbol& symbol, const std::string& place);
    void parsePicture(const Json& item, Symbol& symbol, const std::string& place);
    void parseClip(const Json& item, Symbol& symbol, const std::string& place);
    void parseButton(const Json& item, Symbol& symbol, const std::string& place);
    // An empty `frames` means that the clip's own count could not be read; the checks against that
    // count are then left out, here and in the other methods that take it.
    void parsePlacements(const Json& list, Symbol& symbol, std::optional<int> frames,
                         const std::string& place);
    // Empty when a part of the placement was at fault; the caller then leaves the placement out.
    std::optional<Placement> parsePlacement(const Json& item, size_t index, bool inButton,
                                            std::optional<int> frames, const std::string& owner);
    // Extends `place` as well as filling the placement, so it has to run before anything else that
    // reports under that place.
    bool parsePlaced(const Json& item, Placement& placement, std::string& place);
    bool parseRun(const Json& run, bool inButton, std::optional<int> frames, Placement& placement,
                  bool& runKnown, const std::string& place);
    bool parseColor(const Json& value, Placement& placement, const std::string& place);
    bool parseKeys(const Json& list, Placement& placement, bool runKnown, const std::string& place);
    void checkInstanceNames(const Symbol& symbol, const Json& items,
                            const std::vector<size_t>& itemOf, const std::string& place);
    void parseActions(const Json& list, Symbol& symbol, std::optional<int> frames,
                      const std::string& place);
    void parseFrameSounds(const Json& list, Symbol& symbol, std::optional<int> frames,
                          const std::string& place);
    std::optional<int> frameNumber(const Json& value, std::optional<int> frames,
                                   const std::string& place, std::string_view what);
    void parseRoot(const Json& root);
    void use(const std::string& path, const std::string& place);

    std::string symbolPlace(size_t index) const;

    Movie& m_movie;
    std::vector<AssetUse>& m_uses;
    Faults& m_faults;
    const manifest::Positions& m_positions;
    Checker m_check;
    const Json* m_symbols = nullptr;  // the list, once it could be read
    // From a symbol's id to its index in m_movie.symbols. Of two symbols with the same id, the
    // first one listed stays here.
    std::unordered_map<std::string, int> m_symbolIndex;
    // The paths already in m_uses, so that each path is listed there once.
    std::unordered_set<std::string> m_usedPaths;
    std::vector<bool> m_symbolValid;  // id and kind could be read
};

std::string ManifestParser::symbolPlace(size_t index) const {
    return manifest::symbolPlace(m_movie, index);
}

// Only the first use of a path is recorded: two pictures that share one asset give a single entry,
// whose place is that of the picture read first.
void ManifestParser::use(const std::string& path, const std::string& place) {
    if (m_usedPaths.insert(path).second) {
        m_uses.push_back({path, place});
    }
}

// A bad root value or format ends the reading at once; past those, each field is read whether or
// not the ones before it had faults.
void ManifestParser::parse(const Json& root) {
    // The caller's fault list may hold entries already. Comparing with the count at entry, not
    // with zero, makes the checks at the end depend on this document's faults alone.
    const size_t faultsBefore = m_faults.count();
    if (!root.is_object()) {
        m_check.fault(root, "", "movie.json must hold a JSON object, not " + describe(root));
        return;
    }
    m_check.checkKeys(root, {"format", "name", "frameRate", "stage", "root", "sounds", "symbols"},
                      "");
    // The format comes first: for another version, nothing else can be judged.
    const Json* format = m_check.field(root, "format", "", true);
    if (!format) {
        return;
    }
    // The range is far wider than the one supported version, so that any other whole number in it
    // reaches the message about an unsupported format and not one about a range.
    auto version = m_check.integer(*format, "", "'format'", 0, INT32_MAX);
    if (!version) {
        return;
    }
    if (*version != kMovieFormatVersion) {
        m_check.fault(*format, "",
                      "format " + std::to_string(*version) +
                          " is not supported (this reader "
                          "reads format " +
                          std::to_string(kMovieFormatVersion) + ")");
        return;
    }
    m_movie.formatVersion = kMovieFormatVersion;

    if (const Json* name = m_check.field(root, "name", "", true)) {
        if (auto id = m_check.identifier(*name, "", "'name'")) {
            m_movie.name = *id;
            m_faults.setMovieName(*id);
        }
    }
    if (const Json* rate = m_check.field(root, "frameRate", "", false)) {
        if (auto value = m_check.number(*rate, "", "'frameRate'", limits::kMinFrameRate,
                                        limits::kMaxFrameRate)) {
            m_movie.frameRate = *value;
        }
    }
    if (const Json* stage = m_check.field(root, "stage", "", false)) {
        parseStage(*stage);
    }
    // This has to come before the symbols: parseFrameSounds looks each class up in the sound
    // library, and with an empty library every frame sound would be reported as unknown.
    if (const Json* sounds = m_check.field(root, "sounds", "", false)) {
        parseLibrary(*sounds);
    }
    const Json* symbols = m_check.field(root, "symbols", "", true);
    // Without the list, no id is known: the root is not judged against it.
    const bool symbolsRead = symbols && parseSymbols(*symbols);
    // The field is looked up even when the symbols could not be read, so a missing 'root' is still
    // noticed; only its value waits for symbolsRead.
    if (const Json* rootId = m_check.field(root, "root", "", true); rootId && symbolsRead) {
        parseRoot(*rootId);
    }
    // The walks need every placement resolved, which holds when the manifest had no fault; the
    // cost is judged only without cycles.
    const SymbolPosition where = [this](size_t index) {
        // The look-up, and the sorting of the positions it can set off, happens only when one of
        // the walks calls this. An index without a list item behind it gets the default position.
        return m_symbols && index < m_symbols->size() ? m_positions.of((*m_symbols)[index])
                                                      : ManifestPosition{};
    };
    if (m_faults.count() == faultsBefore) {
        checkNesting(m_movie, m_faults, where);
    }
    // The count is read afresh because checkNesting may just have added a fault; reusing the
    // result of the test above would send the budget walk into a cycle.
    if (m_faults.count() == faultsBefore) {
        checkMovieBudget(m_movie, m_faults, where);
    }
}

// The stage as a whole may be absent, but once it is given both sides are required. Each is judged
// alone, and one at fault leaves the movie's value as it was.
void ManifestParser::parseStage(const Json& stage) {
    if (!m_check.isObject(stage, "", "'stage'")) {
        return;
    }
    m_check.checkKeys(stage, {"width", "height"}, "stage");
    if (const Json* width = m_check.field(stage, "width", "stage", true)) {
        if (auto v = m_check.integer(*width, "stage", "'width'", 1, limits::kStageSize)) {
            m_movie.stageWidth = static_cast<int>(*v);
        }
    }
    if (const Json* height = m_check.field(stage, "height", "stage", true)) {
        if (auto v = m_check.integer(*height, "stage", "'height'", 1, limits::kStageSize)) {
            m_movie.stageHeight = static_cast<int>(*v);
        }
    }
}

// Fills the movie's map from sound class to asset. An entry needs both parts to be kept, yet both
// are read before that is decided, so an entry with two faults gets both reported.
void ManifestParser::parseLibrary(const Json& sounds) {
    const Json* list = m_check.array(sounds, "", "'sounds'", limits::kLibrarySounds);
    if (!list) {
        return;
    }
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        const Json& item = (*list)[i];
        // The item's number serves as its place only until its class is known; messages after that
        // name the class.
        std::string place = "sound " + std::to_string(i + 1);
        if (!m_check.isObject(item, place, "a library sound")) {
            continue;
        }
        std::optional<std::string> soundClass;
        const Json* classValue = m_check.field(item, "class", place, true);
        if (classValue) {
            soundClass = m_check.identifier(*classValue, place, "'class'");
        }
        if (soundClass) {
            place = "sound " + inQuotes(*soundClass);
        }
        // Runs after the class has been read, not first as for most objects, so that its messages
        // can carry the class name.
        m_check.checkKeys(item, {"class", "asset"}, place);
        std::optional<std::string> asset;
        if (const Json* value = m_check.field(item, "asset", place, true)) {
            asset = m_check.assetName(*value, place, ".opus");
        }
        if (!soundClass || !asset) {
            continue;
        }
        // emplace leaves an existing entry alone, so the first definition of a class stands and
        // the later one is only reported. Its asset is still passed to use().
        if (!m_movie.soundLibrary.emplace(*soundClass, *asset).second) {
            m_check.fault(*classValue, place, "the sound class is defined twice");
        }
        use(*asset, place);
    }
}

// True says only that the list was readable; single symbols may still be faulty. The ids that were
// read are in m_symbolIndex by then, which is what parseRoot needs.
bool ManifestParser::parseSymbols(const Json& symbols) {
    const Json* list = m_check.array(symbols, "", "'symbols'", limits::kSymbols);
    if (!list) {
        return false;
    }
    // First every id and kind, so that placements can refer to symbols listed after them.
    m_movie.symbols.resize(list->size());
    m_symbolValid.assign(list->size(), false);
    m_symbols = list;
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        const Json& item = (*list)[i];
        // The movie's symbols were sized to the list above, so index i means the same item in
        // both, and this reference holds because neither loop grows the vector.
        Symbol& symbol = m_movie.symbols[i];
        if (!m_check.isObject(item, symbolPlace(i), "a symbol")) {
            continue;
        }
        if (const Json* id = m_check.field(item, "id", symbolPlace(i), true)) {
            if (auto value = m_check.identifier(*id, symbolPlace(i), "'id'")) {
                // A repeated id leaves symbol.id empty, which marks the symbol as not valid
                // further down. With the ids a, b, a, the third symbol is reported as reusing the
                // id of symbol 1: the stored index 0, plus 1.
                if (m_symbolIndex.emplace(*value, static_cast<int>(i)).second) {
                    symbol.id = *value;
                } else {
                    m_check.fault(*id, symbolPlace(i),
                                  "the id " + inQuotes(*value) + " is used by symbol " +
                                      std::to_string(m_symbolIndex[*value] + 1) + " already");
                }
            }
        }
        // The kind is read even when the id was at fault, so that both faults show in one run.
        const Json* kind = m_check.field(item, "kind", symbolPlace(i), true);
        const std::string* name = kind ? m_check.string(*kind, symbolPlace(i), "'kind'") : nullptr;
        if (!name) {
            continue;
        }
        if (*name == "picture") {
            symbol.kind = SymbolKind::Picture;
        } else if (*name == "clip") {
            symbol.kind = SymbolKind::Clip;
        } else if (*name == "button") {
            symbol.kind = SymbolKind::Button;
        } else {
            m_check.fault(*kind, symbolPlace(i),
                          "'kind' is " + inQuotes(*name) + "; it must be picture, clip or button");
            continue;
        }
        // The body is read only for a symbol with both parts. One with a good id but a bad kind
        // stays in m_symbolIndex all the same, so placements of it are not reported as placing an
        // unknown symbol.
        m_symbolValid[i] = !symbol.id.empty();
    }
    // The second pass starts once all ids are indexed. If the fault list filled up during the
    // first pass, this loop does not run at all, so no body is judged against a half-built index.
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        if (m_symbolValid[i]) {
            parseSymbolBody((*list)[i], m_movie.symbols[i], symbolPlace(i));
        }
    }
    return true;
}

// Relies on the kind stored by the first pass of parseSymbols; the kind decides which fields the
// symbol may have.
void ManifestParser::parseSymbolBody(const Json& item, Symbol& symbol, const std::string& place) {
    switch (symbol.kind) {
        case SymbolKind::Picture:
            parsePicture(item, symbol, place);
            break;
        case SymbolKind::Clip:
            parseClip(item, symbol, place);
            break;
        case SymbolKind::Button:
            parseButton(item, symbol, place);
            break;
    }
}

// Asset and bounds are judged independently, so a good asset is recorded as used even when the
// bounds are at fault.
void ManifestParser::parsePicture(const Json& item, Symbol& symbol, const std::string& place) {
    m_check.checkKeys(item, {"id", "kind", "asset", "bounds"}, place);
    if (const Json* asset = m_check.field(item, "asset", place, true)) {
        if (auto name = m_check.assetName(*asset, place, ".svg")) {
            symbol.asset = *name;
            use(*name, place);
        }
    }
    if (const Json* bounds = m_check.field(item, "bounds", place, true)) {
        if (auto rect = m_check.rect(*bounds, place, "'bounds'")) {
            symbol.bounds = *rect;
        }
    }
}

// The frame count is read before the three lists because each of them is checked against it. When
// it is at fault, symbol.frameCount keeps its default and the lists receive an empty `frames`.
void ManifestParser::parseClip(const Json& item, Symbol& symbol, const std::string& place) {
    m_check.checkKeys(item, {"id", "kind", "class", "frames", "placements", "actions", "sounds"},
                      place);
    if (const Json* value = m_check.field(item, "class", place, false)) {
        if (auto name = m_check.identifier(*value, place, "'class'")) {
            symbol.className = *name;
        }
    }
    // Unknown frames: the rest is still read, without the checks against the frame count.
    std::optional<int> frames;
    if (const Json* value = m_check.field(item, "frames", place, true)) {
        if (auto count = m_check.integer(*value, place, "'frames'", 1, limits::kFrames)) {
            frames = static_cast<int>(*count);
            symbol.frameCount = *frames;
        }
    }
    if (const Json* list = m_check.field(item, "placements", place, false)) {
        parsePlacements(*list, symbol, frames, place);
    }
    if (const Json* list = m_check.field(item, "actions", place, false)) {
        parseActions(*list, symbol, frames, place);
    }
    if (const Json* list = m_check.field(item, "sounds", place, false)) {
        parseFrameSounds(*list, symbol, frames, place);
    }
}

// A button is handled as a symbol of one frame. Passing 1 on to parsePlacements gives each of its
// placements the run 1..1, so a key in it can only stand on frame 1.
void ManifestParser::parseButton(const Json& item, Symbol& symbol, const std::string& place) {
    m_check.checkKeys(item, {"id", "kind", "hit", "placements"}, place);
    symbol.frameCount = 1;
    if (const Json* hit = m_check.field(item, "hit", place, true)) {
        if (auto rect = m_check.rect(*hit, place, "'hit'")) {
            symbol.hitArea = *rect;
        }
    }
    if (const Json* list = m_check.field(item, "placements", place, false)) {
        parsePlacements(*list, symbol, 1, place);
    }
}

// Keeps the placements that were read without fault, in the order of the list, and then compares
// their names with each other.
void ManifestParser::parsePlacements(const Json& list, Symbol& symbol, std::optional<int> frames,
                                     const std::string& place) {
    const Json* items = m_check.array(list, place, "'placements'", limits::kPlacements);
    if (!items) {
        return;
    }
    std::vector<size_t> itemOf;  // the item each placement was read from
    for (size_t i = 0; i < items->size() && !m_faults.full(); ++i) {
        auto placement =
            parsePlacement((*items)[i], i, symbol.kind == SymbolKind::Button, frames, place);
        if (placement) {
            symbol.placements.push_back(std::move(*placement));
            // Both vectors grow together, so itemOf[k] is the list index of symbol.placements[k].
            // If the second of three items is dropped, itemOf holds 0 and 2, and a message about
            // the last one still says placement 3.
            itemOf.push_back(i);
        }
    }
    checkInstanceNames(symbol, *items, itemOf, place);
}

// Goes on after a fault so that the other fields are judged too, and collects the outcome in `ok`.
// A single failed part is enough to drop the whole placement at the end.
std::optional<Placement> ManifestParser::parsePlacement(const Json& item, size_t index,
                                                        bool inButton, std::optional<int> frames,
                                                        const std::string& owner) {
    std::string place = join(owner, "placement " + std::to_string(index + 1));
    if (!m_check.isObject(item, place, "a placement")) {
        return std::nullopt;
    }
    Placement placement;
    // Comes first because it adds the name to `place`, which every later message about this
    // placement uses.
    bool ok = parsePlaced(item, placement, place);
    m_check.checkKeys(item, {"symbol", "name", "frames", "keys", "visible", "taps", "color"},
                      place);
    // The run: given, or every frame of the clip. Buttons show their look on their one frame.
    bool runKnown = frames.has_value();
    placement.firstFrame = 1;
    // With the frame count unknown this 1..1 is only a filler; runKnown is false then and keeps
    // parseKeys from judging keys against it.
    placement.lastFrame = frames.value_or(1);
    if (const Json* run = m_check.field(item, "frames", place, false)) {
        // The call stands to the left of &&, so it runs even when `ok` is false already. The other
        // way round, an earlier fault would hide the ones in this field.
        ok = parseRun(*run, inButton, frames, placement, runKnown, place) && ok;
    }
    // Has to follow the run: a key without a frame takes placement.firstFrame, and the others are
    // checked against both ends.
    if (const Json* keys = m_check.field(item, "keys", place, false)) {
        ok = parseKeys(*keys, placement, runKnown, place) && ok;
    }
    // A placement that is returned has at least one key. Without 'keys', or with an empty list, a
    // run of 5..20 gets a single key with default values on frame 5.
    if (placement.keys.empty()) {
        placement.keys.push_back(Keyframe{placement.firstFrame});
    }
    if (const Json* value = m_check.field(item, "visible", place, false)) {
        auto flag = m_check.boolean(*value, place, "'visible'");
        placement.visible = flag.value_or(true);
        // This tests whether a flag was read, not its value: "visible": false is a good field and
        // leaves `ok` true.
        ok = ok && flag;
    }
    if (const Json* value = m_check.field(item, "taps", place, false)) {
        auto flag = m_check.boolean(*value, place, "'taps'");
        placement.takesTaps = flag.value_or(true);
        ok = ok && flag;
    }
    if (const Json* value = m_check.field(item, "color", place, false)) {
        ok = parseColor(*value, placement, place) && ok;
    }
    if (!ok) {
        return std::nullopt;
    }
    return placement;
}

// The instance name and the symbol placed. The name, else the placed symbol, is added to `place`:
// it tells which placement a message is about.
bool ManifestParser::parsePlaced(const Json& item, Placement& placement, std::string& place) {
    bool ok = true;
    // A bad name does not end the method; the symbol is still looked up, and `ok` carries the
    // failure to the last return.
    if (const Json* name = m_check.field(item, "name", place, false)) {
        if (auto id = m_check.identifier(*name, place, "'name'")) {
            placement.name = *id;
            place += " (" + inQuotes(*id) + ")";
        } else {
            ok = false;
        }
    }
    const Json* symbol = m_check.field(item, "symbol", place, true);
    if (!symbol) {
        return false;
    }
    auto id = m_check.identifier(*symbol, place, "'symbol'");
    if (!id) {
        return false;
    }
    // A placement without a name is told apart by what it places. The id is added before the
    // look-up, so a message about an unknown symbol has it too.
    if (placement.name.empty()) {
        place += " (symbol " + inQuotes(*id) + ")";
    }
    // Finds symbols listed later as well, because parseSymbols indexes all ids before it reads any
    // body.
    auto found = m_symbolIndex.find(*id);
    if (found == m_symbolIndex.end()) {
        m_check.fault(*symbol, place,
                      "places " + inQuotes(*id) + ", which is not a symbol of the movie");
        return false;
    }
    placement.symbol = found->second;
    return ok;
}

// The placement's 'frames' [first, last], within the clip's `frames` where they are known.
// `runKnown` turns false where the run could not be read, so that its keys are not judged
// against it.
bool ManifestParser::parseRun(const Json& run, bool inButton, std::optional<int> frames,
                              Placement& placement, bool& runKnown, const std::string& place) {
    // runKnown is left alone here: a button's run is 1..1 whatever this field says, so its keys
    // can still be judged.
    if (inButton) {
        m_check.fault(run, place, "a button's placements have no 'frames'");
        return false;
    }
    if (!run.is_array() || run.size() != 2) {
        m_check.fault(run, place, "'frames' must be [first, last], not " + describe(run));
        // The assignment is also the returned value: the run fails, and the caller's flag is
        // cleared in the same step.
        return runKnown = false;
    }
    // Both ends are read before either is tested, so that two bad ends give two messages.
    auto first = m_check.integer(run[0], place, "the first frame", 1, limits::kFrames);
    auto last = m_check.integer(run[1], place, "the last frame", 1, limits::kFrames);
    if (!first || !last) {
        return runKnown = false;
    }
    if (*first > *last) {
        m_check.fault(
            run, place,
            "frames " + std::to_string(*first) + ".." + std::to_string(*last) + " run backwards");
        return runKnown = false;
    }
    // Stored before the test against the clip's length, so that keys without a frame still start
    // from the run as written when that test fails.
    placement.firstFrame = static_cast<int>(*first);
    placement.lastFrame = static_cast<int>(*last);
    // The last frame may equal the count. In a clip of 30 frames, 10..30 is accepted and 10..40 is
    // reported.
    if (frames && *last > *frames) {
        m_check.fault(run, place,
                      "frames " + std::to_string(*first) + ".." + std::to_string(*last) +
                          " exceed the clip's " + std::to_string(*frames) + " frames");
        return runKnown = false;
    }
    return true;
}

// 'color': the colour transform's four multipliers and four offsets.
bool ManifestParser::parseColor(const Json& value, Placement& placement, const std::string& place) {
    if (!value.is_array() || value.size() != 8) {
        m_check.fault(value, place,
                      "'color' must be 8 numbers (red, green, blue, alpha "
                      "multipliers, then offsets), not " +
                          describe(value));
        return false;
    }
    bool ok = true;
    // All eight items are read even after a bad one. The 0 put in place of a bad item never
    // reaches the movie, because the false result makes parsePlacement drop the placement.
    double channel[8] = {};
    for (size_t c = 0; c < 8; ++c) {
        auto v = m_check.number(value[c], place, "'color' item " + std::to_string(c + 1),
                                -limits::kCoordinate, limits::kCoordinate);
        ok = ok && v;
        channel[c] = v.value_or(0);
    }
    // The order in the list is the order of the transform: items 1 to 4 are the multipliers for
    // red, green, blue and alpha, items 5 to 8 their offsets.
    placement.color = ColorTransform{channel[0], channel[1], channel[2], channel[3],
                                     channel[4], channel[5], channel[6], channel[7]};
    return ok;
}

// Appends the keys to placement.keys and gives false if one of them had a fault, which costs the
// whole placement. When it gives true, the frames rise strictly from key to key.
bool ManifestParser::parseKeys(const Json& list, Placement& placement, bool runKnown,
                               const std::string& place) {
    const Json* items = m_check.array(list, place, "'keys'", limits::kKeys);
    if (!items) {
        return false;
    }
    bool ok = true;
    const double c = limits::kCoordinate;
    for (size_t i = 0; i < items->size() && !m_faults.full(); ++i) {
        const Json& item = (*items)[i];
        std::string keyPlace = join(place, "key " + std::to_string(i + 1));
        if (!m_check.isObject(item, keyPlace, "a key")) {
            ok = false;
            continue;
        }
        m_check.checkKeys(
            item, {"frame", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "tween"}, keyPlace);
        Keyframe key;
        // A key without a frame stands on the first frame of the run. With a run of 5..20, a first
        // key without one lands on 5; a second would land on 5 too and fail the order check below.
        key.frame = placement.firstFrame;
        const Json* frameValue = m_check.field(item, "frame", keyPlace, false);
        // A key without a frame is at the start of the run: its faults are the key's own.
        const Json& frameAt = frameValue ? *frameValue : item;
        if (frameValue) {
            auto frame = m_check.integer(*frameValue, keyPlace, "'frame'", 1, limits::kFrames);
            if (!frame) {
                ok = false;
                // Without a readable frame the key cannot be ordered, so the rest of it is not
                // read and the next key is compared with the one before it.
                continue;
            }
            key.frame = static_cast<int>(*frame);
        }
        if (runKnown && (key.frame < placement.firstFrame || key.frame > placement.lastFrame)) {
            m_check.fault(frameAt, keyPlace,
                          "frame " + std::to_string(key.frame) + " is outside the run " +
                              std::to_string(placement.firstFrame) + ".." +
                              std::to_string(placement.lastFrame));
            ok = false;
        }
        // Equal frames are refused as well as falling ones, so two keys cannot share a frame.
        if (!placement.keys.empty() && key.frame <= placement.keys.back().frame) {
            m_check.fault(frameAt, keyPlace,
                          "frame " + std::to_string(key.frame) +
                              " does not come after the key before (frame " +
                              std::to_string(placement.keys.back().frame) +
                              "); keys must be sorted by frame");
            ok = false;
        }
        // One row for each optional number of a key. The targets point into the local `key`, so
        // the table is built anew for each key; alpha alone has the range 0 to 1.
        struct Field {
            const char* key;
            double* target;
            double low;
            double high;
        };
        Field fields[] = {{"x", &key.x, -c, c},
                          {"y", &key.y, -c, c},
                          {"scaleX", &key.scaleX, -c, c},
                          {"scaleY", &key.scaleY, -c, c},
                          {"rotation", &key.rotation, -c, c},
                          {"alpha", &key.alpha, 0, 1}};
        for (const Field& f : fields) {
            if (const Json* value = m_check.field(item, f.key, keyPlace, false)) {
                auto v = m_check.number(*value, keyPlace, inQuotes(f.key), f.low, f.high);
                // A value at fault leaves the target at the default of Keyframe, and so does an
                // absent field, but only the fault clears `ok`.
                ok = ok && v;
                *f.target = v.value_or(*f.target);
            }
        }
        if (const Json* value = m_check.field(item, "tween", keyPlace, false)) {
            auto flag = m_check.boolean(*value, keyPlace, "'tween'");
            ok = ok && flag;
            key.tween = flag.value_or(false);
        }
        // A key out of order is appended too, so the next one is compared with it. For the frames
        // 5, 3, 4 only the 3 is reported; compared with the 5, the 4 would be reported as well.
        placement.keys.push_back(key);
    }
    return ok;
}

// Placements may share a name only while their runs have no frame in common. The named ones are
// sorted by name and then by first frame, so that one pass over neighbours is enough to find
// overlaps.
void ManifestParser::checkInstanceNames(const Symbol& symbol, const Json& items,
                                        const std::vector<size_t>& itemOf,
                                        const std::string& place) {
    struct Use {
        const std::string* name;
        int first;
        int last;
        size_t index;
    };
    std::vector<Use> named;
    for (size_t i = 0; i < symbol.placements.size(); ++i) {
        const Placement& p = symbol.placements[i];
        if (!p.name.empty()) {
            named.push_back({&p.name, p.firstFrame, p.lastFrame, itemOf[i]});
        }
    }
    // Compares the names themselves, not the pointers to them, so that equal names from different
    // placements end up side by side.
    std::sort(named.begin(), named.end(), [](const Use& a, const Use& b) {
        return *a.name != *b.name ? *a.name < *b.name : a.first < b.first;
    });
    // Within one name, sorted by first frame: a run that starts before the latest end so far
    // overlaps it.
    for (size_t i = 1; i < named.size() && !m_faults.full(); ++i) {
        const Use& before = named[i - 1];
        const Use& here = named[i];
        // Runs include both ends: 1..10 and 10..20 clash on frame 10, while 1..10 and 11..20 do
        // not.
        if (*before.name == *here.name && here.first <= before.last) {
            m_check.fault(items[here.index], place,
                          "placements " + std::to_string(before.index + 1) + " and " +
                              std::to_string(here.index + 1) + " both name " +
                              inQuotes(*here.name) + " on frame " + std::to_string(here.first));
        }
        // Carries the longest reach forward, in this working list only. Take the runs 1..50, 5..10
        // and 20..30 under one name: the second entry gets the end 50 and the index of the first,
        // so 20 <= 50 finds the third. Against its own end 10 the clash would be missed.
        if (*before.name == *here.name && before.last > here.last) {
            named[i].last = before.last;
            named[i].index = before.index;
        }
    }
}

// Shared by actions and frame sounds. A frame past a known count is reported and comes back empty,
// so callers treat it like an unreadable one; with the count unknown, only the general limit
// applies.
std::optional<int> ManifestParser::frameNumber(const Json& value, std::optional<int> frames,
                                               const std::string& place, std::string_view what) {
    auto frame = m_check.integer(value, place, what, 1, limits::kFrames);
    if (!frame) {
        return std::nullopt;
    }
    if (frames && *frame > *frames) {
        m_check.fault(value, place,
                      std::string(what) + " " + std::to_string(*frame) + " exceeds the clip's " +
                          std::to_string(*frames) + " frames");
        return std::nullopt;
    }
    return static_cast<int>(*frame);
}

// Leaves symbol.actions sorted by frame, with at most one action for each frame. A faulty item is
// reported and left out, and the others are still read.
void ManifestParser::parseActions(const Json& list, Symbol& symbol, std::optional<int> frames,
                                  const std::string& place) {
    // At most one action per frame, so a clip's frame count bounds its actions.
    const Json* items = m_check.array(list, place, "'actions'",
                                      static_cast<size_t>(frames.value_or(limits::kFrames)));
    if (!items) {
        return;
    }
    // Holds the index in the JSON list, not in symbol.actions: items left out would shift the
    // latter, and the message about a doubled frame would then give a wrong number.
    std::unordered_map<int, size_t> byFrame;
    for (size_t i = 0; i < items->size() && !m_faults.full(); ++i) {
        const Json& item = (*items)[i];
        std::string actionPlace = join(place, "action " + std::to_string(i + 1));
        if (!m_check.isObject(item, actionPlace, "an action")) {
            continue;
        }
        m_check.checkKeys(item, {"frame", "do", "to"}, actionPlace);
        FrameAction action;
        std::optional<int> frame;
        const Json* frameValue = m_check.field(item, "frame", actionPlace, true);
        if (frameValue) {
            frame = frameNumber(*frameValue, frames, actionPlace, "frame");
        }
        const std::string* kind = nullptr;
        const Json* kindValue = m_check.field(item, "do", actionPlace, true);
        if (kindValue) {
            kind = m_check.string(*kindValue, actionPlace, "'do'");
        }
        // Tested only after both fields were read, so an action lacking both gets both messages.
        if (!frame || !kind) {
            continue;
        }
        action.frame = *frame;
        bool needsTarget = false;
        if (*kind == "stop") {
            action.kind = FrameActionKind::Stop;
        } else if (*kind == "play") {
            action.kind = FrameActionKind::Play;
        } else if (*kind == "gotoAndStop") {
            action.kind = FrameActionKind::GotoAndStop;
            needsTarget = true;
        } else if (*kind == "gotoAndPlay") {
            action.kind = FrameActionKind::GotoAndPlay;
            needsTarget = true;
        } else {
            m_check.fault(*kindValue, actionPlace,
                          "'do' is " + inQuotes(*kind) +
                              "; it must be stop, play, gotoAndStop or gotoAndPlay");
            continue;
        }
        // The last argument makes 'to' required for the two goto kinds alone. For stop and play it
        // is looked up just so that its presence can be reported.
        const Json* to = m_check.field(item, "to", actionPlace, needsTarget);
        if (to && !needsTarget) {
            m_check.fault(*to, actionPlace, "'to' belongs only to gotoAndStop and gotoAndPlay");
            continue;
        }
        if (needsTarget) {
            auto target = to ? frameNumber(*to, frames, actionPlace, "'to' frame") : std::nullopt;
            if (!target) {
                continue;
            }
            action.target = *target;
        }
        // An action claims its frame only after all its other checks. A faulty action therefore
        // does not block a good one that follows on the same frame.
        auto [it, fresh] = byFrame.emplace(action.frame, i);
        if (!fresh) {
            m_check.fault(*frameValue, actionPlace,
                          "frame " + std::to_string(action.frame) +
                              " has an action already (action " + std::to_string(it->second + 1) +
                              ")");
            continue;
        }
        symbol.actions.push_back(action);
    }
    // The manifest may list actions in any order. No two share a frame at this point, so the frame
    // alone settles the result.
    std::stable_sort(symbol.actions.begin(), symbol.actions.end(),
                     [](const FrameAction& a, const FrameAction& b) { return a.frame < b.frame; });
}

// Keeps the sounds in the order of the list. Unlike actions, several may stand on the same frame.
void ManifestParser::parseFrameSounds(const Json& list, Symbol& symbol, std::optional<int> frames,
                                      const std::string& place) {
    const Json* items = m_check.array(list, place, "'sounds'", limits::kFrameSounds);
    if (!items) {
        return;
    }
    for (size_t i = 0; i < items->size() && !m_faults.full(); ++i) {
        const Json& item = (*items)[i];
        std::string soundPlace = join(place, "sound " + std::to_string(i + 1));
        if (!m_check.isObject(item, soundPlace, "a frame sound")) {
            continue;
        }
        m_check.checkKeys(item, {"frame", "class"}, soundPlace);
        std::optional<int> frame;
        if (const Json* value = m_check.field(item, "frame", soundPlace, true)) {
            frame = frameNumber(*value, frames, soundPlace, "frame");
        }
        std::optional<std::string> soundClass;
        const Json* classValue = m_check.field(item, "class", soundPlace, true);
        if (classValue) {
            soundClass = m_check.identifier(*classValue, soundPlace, "'class'");
        }
        // The library holds only entries whose class and asset were both good, so a class whose
        // asset was at fault there is reported here as missing too.
        if (soundClass && !m_movie.soundLibrary.contains(*soundClass)) {
            m_check.fault(
                *classValue, soundPlace,
                "sound class " + inQuotes(*soundClass) + " is not in the movie's sound library");
            continue;
        }
        if (frame && soundClass) {
            symbol.sounds.push_back({*frame, *soundClass});
        }
    }
}

// Sets the movie's root only when the id is known and belongs to a clip; otherwise rootSymbol
// stays as it was and a fault says why.
void ManifestParser::parseRoot(const Json& rootId) {
    auto id = m_check.identifier(rootId, "", "'root'");
    if (!id) {
        return;
    }
    auto found = m_symbolIndex.find(*id);
    if (found == m_symbolIndex.end()) {
        m_check.fault(rootId, "",
                      "'root' is " + inQuotes(*id) + ", which is not a symbol of the movie");
        return;
    }
    // The index comes from m_symbolIndex, whose values were all taken while looping over a vector
    // of this same size, so it is in range.
    const Symbol& symbol = m_movie.symbols[static_cast<size_t>(found->second)];
    if (symbol.kind != SymbolKind::Clip) {
        m_check.fault(rootId, "", "'root' is " + inQuotes(*id) + ", which is not a clip");
        return;
    }
    m_movie.rootSymbol = found->second;
}

}  // namespace

// Has no return value: the caller learns of failure from `faults`, and `movie` and `uses` may be
// partly filled when there are any.
void parseManifest(std::string_view text, Movie& movie, std::vector<AssetUse>& uses,
                   Faults& faults) {
    // Comes before parsing, so a bad byte is reported at its own line and column and the text goes
    // no further.
    if (const EncodingFault encoding = utf8Fault(text, "movie.json"); !encoding.what.empty()) {
        faults.add(manifest::positionText(manifest::positionOf(text, encoding.offset)),
                   encoding.what);
        return;
    }
    try {
        Json root;
        // The positions are keyed by the addresses of nodes in `root`, so `root` has to stay in
        // place, and the builder alive, until the parser below is done.
        manifest::BoundedDomBuilder builder(root, text);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            // The builder's own message wins when it has one; the general text covers the case
            // where it left none.
            faults.add("",
                       builder.error().empty() ? "movie.json is not valid JSON" : builder.error());
            return;
        }
        ManifestParser(movie, uses, faults, builder.positions()).parse(root);
    } catch (const std::exception& error) {
        // The checks above test every type before reading it; this is the last guard.
        faults.add("", std::string("movie.json cannot be read: ") + error.what());
    }
}

}  // namespace reel
