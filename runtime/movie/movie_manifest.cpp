/*
 * Reads movie.json into a Movie and writes a Movie back out. The text first becomes a JSON tree
 * under limits on depth, value count and repeated keys; the tree is then checked and copied field
 * by field, and faults are gathered rather than ending the work at the first. The order matters:
 * the sound library is read before the symbols that use it, symbol ids before the placements that
 * refer to them, and nesting is judged last, once nothing else was at fault. Writing leaves out
 * optional values that equal what the reader fills in.
 */
#include "runtime/movie/movie_manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "runtime/movie/movie_limits.h"
#include "runtime/movie/movie_names.h"

namespace reel {

namespace {

using Json = nlohmann::json;

// Builds the document like nlohmann's own parser, but refuses nesting past kJsonDepth and more
// than kJsonValues values (a 16 MiB manifest of "[[[[..." or "{},{},..." would otherwise take
// over half a gigabyte as nodes), and duplicate object keys (of which only one value would
// silently be kept).
class BoundedDomBuilder {
  public:
    // The false turns off exceptions in the wrapped builder. Syntax errors reach parse_error below
    // instead, which keeps the text and ends the parse by returning false.
    explicit BoundedDomBuilder(Json& root) : m_dom(root, false) {}

    // Scalars are counted before they are handed on, so the value past the limit is refused
    // without a node being made for it. Returning false makes the parser stop at once.
    bool null() { return count() && m_dom.null(); }
    bool boolean(bool value) { return count() && m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return count() && m_dom.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return count() && m_dom.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return count() && m_dom.number_float(value, text);
    }
    bool string(Json::string_t& value) { return count() && m_dom.string(value); }
    bool binary(Json::binary_t& value) { return count() && m_dom.binary(value); }

    bool start_object(std::size_t size) {
        if (!enter()) {
            return false;
        }
        // One key set is pushed per open object, so m_keys.back() belongs to the innermost one.
        // Arrays push none, which is why end_array pops none. In {"a": [{"a": 1}]} the two keys
        // land in different sets and do not clash.
        m_keys.emplace_back();
        return m_dom.start_object(size);
    }
    // Keys do not go through count(), so they are not part of the value limit: {"a": 1} counts as
    // two values, the object and the number.
    bool key(Json::string_t& name) {
        if (!m_keys.back().insert(name).second) {
            m_error = "movie.json has the key " + inQuotes(name) + " twice in one object";
            return false;
        }
        return m_dom.key(name);
    }
    // Must undo exactly what start_object did, so that siblings start from the same depth: [[],
    // []] reaches depth 2, not 3, and a leftover key set would be taken for that of the outer
    // object.
    bool end_object() {
        --m_depth;
        m_keys.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t size) { return enter() && m_dom.start_array(size); }
    bool end_array() {
        --m_depth;
        return m_dom.end_array();
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the tag.
        std::string text = error.what();
        // The prefix test also covers the library's other exception kinds, such as the one for a
        // number too large for a double. A text without the tag is kept whole.
        size_t tagEnd = text.find("] ");
        if (text.starts_with("[json.exception.") && tagEnd != std::string::npos) {
            text.erase(0, tagEnd + 2);
        }
        m_error = "movie.json is not valid JSON: " + text;
        return false;
    }

    const std::string& error() const { return m_error; }

  private:
    // Counting up before the comparison makes the limit inclusive: value 1000000 passes and the
    // next one fails.
    bool count() {
        if (++m_values > limits::kJsonValues) {
            m_error =
                "movie.json holds more than " + std::to_string(limits::kJsonValues) + " values";
            return false;
        }
        return true;
    }
    // A container counts as a value first and is then measured against the depth before it grows.
    // With 16 levels open, the test 16 >= 16 refuses the 17th.
    bool enter() {
        if (!count()) {
            return false;
        }
        if (m_depth >= limits::kJsonDepth) {
            m_error = "movie.json nests arrays and objects deeper than " +
                      std::to_string(limits::kJsonDepth) + " levels";
            return false;
        }
        ++m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    std::vector<std::set<std::string>> m_keys;
    int m_depth = 0;
    size_t m_values = 0;
    // Stays empty unless a check above or parse_error refused the text; parseManifest uses a
    // general message when it finds nothing here.
    std::string m_error;
};

// %g keeps six significant digits and drops trailing zeros, so 1000000 prints as 1e+06 and 0.5 as
// 0.5. It serves bounds and sizes in messages, not values written to a manifest.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// How a value that has the wrong type is named in a message.
std::string describe(const Json& value) {
    // Numbers and strings are shown by value, strings escaped and cut by inQuotes. Containers are
    // named by type alone, so a huge array cannot fill the message: it reads "an array", and null
    // reads "a null".
    if (value.is_number()) {
        return value.dump();
    }
    if (value.is_string()) {
        return inQuotes(value.get_ref<const std::string&>());
    }
    return std::string(value.is_array() || value.is_object() ? "an " : "a ") + value.type_name();
}

// Applied once per level, this builds places such as "symbol 'film': placement 3: key 2". An empty
// outer place adds no colon.
std::string join(std::string_view place, std::string_view more) {
    if (place.empty()) {
        return std::string(more);
    }
    return std::string(place) + ": " + std::string(more);
}

// The checks shared by every part of the manifest: each getter reports its own fault and
// returns nothing, so the callers read as a list of fields.
class Checker {
  public:
    explicit Checker(Faults& faults) : m_faults(faults) {}

    void fault(std::string_view place, std::string_view message) { m_faults.add(place, message); }

    bool isObject(const Json& value, std::string_view place, std::string_view what) {
        if (value.is_object()) {
            return true;
        }
        fault(place, std::string(what) + " must be an object, not " + describe(value));
        return false;
    }

    // The value must be known to be an object here. An unknown key is reported, but the caller is
    // not told and goes on reading the keys it knows.
    void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                   std::string_view place) {
        for (const auto& item : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                fault(place, "unknown key " + inQuotes(item.key()));
            }
        }
    }

    // The value of `key`, or null when it is absent (a fault if `required`).
    const Json* field(const Json& object, const char* key, std::string_view place, bool required) {
        // The pointer leads into the parsed tree, so it holds only while that tree lives
        // unchanged. A key whose value is null counts as present; the type check that follows then
        // reports it.
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) {
                fault(place, inQuotes(key) + " is missing");
            }
            return nullptr;
        }
        return &*it;
    }

    std::optional<int64_t> integer(const Json& value, std::string_view place, std::string_view what,
                                   int64_t low, int64_t high) {
        std::optional<int64_t> result;
        // The library stores non-negative literals as unsigned, and is_number_integer() is true
        // for those as well, so this case has to come first. Comparing before the cast keeps 2^63
        // and above from turning negative. `high` must not be below 0, since it is cast to
        // unsigned.
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(high)) {
                result = static_cast<int64_t>(v);
            }
        } else if (value.is_number_integer()) {
            // Negative literals come this way, and the range test below judges them. A literal
            // such as 5.0 takes neither branch and is refused, although its value is whole.
            result = value.get<int64_t>();
        } else {
            fault(place, std::string(what) + " must be an integer, not " + describe(value));
            return std::nullopt;
        }
        // An unset result at this point means an unsigned value above `high`, which shares the
        // out-of-range message.
        if (!result || *result < low || *result > high) {
            fault(place, std::string(what) + " is " + value.dump() + "; it must be from " +
                             std::to_string(low) + " to " + std::to_string(high));
            return std::nullopt;
        }
        return result;
    }

    std::optional<double> number(const Json& value, std::string_view place, std::string_view what,
                                 double low, double high) {
        if (!value.is_number()) {
            fault(place, std::string(what) + " must be a number, not " + describe(value));
            return std::nullopt;
        }
        auto v = value.get<double>();
        // NaN compares false with both bounds, so the range test alone would let it through;
        // isfinite rules it out.
        if (!std::isfinite(v) || v < low || v > high) {
            fault(place, std::string(what) + " is " + value.dump() + "; it must be from " +
                             formatNumber(low) + " to " + formatNumber(high));
            return std::nullopt;
        }
        return v;
    }

    std::optional<bool> boolean(const Json& value, std::string_view place, std::string_view what) {
        if (!value.is_boolean()) {
            fault(place, std::string(what) + " must be true or false, not " + describe(value));
            return std::nullopt;
        }
        return value.get<bool>();
    }

    // Returns a pointer into the tree and copies nothing, so it must not be kept once the tree is
    // gone. identifier() and assetName() return copies.
    const std::string* string(const Json& value, std::string_view place, std::string_view what) {
        if (!value.is_string()) {
            fault(place, std::string(what) + " must be a string, not " + describe(value));
            return nullptr;
        }
        return &value.get_ref<const std::string&>();
    }

    std::optional<std::string> identifier(const Json& value, std::string_view place,
                                          std::string_view what) {
        const std::string* text = string(value, place, what);
        if (!text) {
            return std::nullopt;
        }
        if (!isIdentifier(*text)) {
            fault(place, std::string(what) + " " + inQuotes(*text) +
                             " is not an identifier (1 to 128 of A-Z a-z 0-9 _ -, not starting "
                             "with a digit or '-')");
            return std::nullopt;
        }
        return *text;
    }

    // A relative asset path ending in `ending`.
    std::optional<std::string> assetName(const Json& value, std::string_view place,
                                         std::string_view ending) {
        const std::string* text = string(value, place, "'asset'");
        if (!text) {
            return std::nullopt;
        }
        // An empty result means that the name has no fault. The ending is tested only then, so one
        // name gives one message. The comparison is case-sensitive: 'a.SVG' is refused where
        // '.svg' is asked for.
        std::string why = assetNameFault(*text);
        if (why.empty() && !text->ends_with(ending)) {
            why = "does not end in " + std::string(ending);
        }
        if (!why.empty()) {
            fault(place, "asset name " + inQuotes(*text) + " " + why);
            return std::nullopt;
        }
        return *text;
    }

    // An array of at most `maxCount` items.
    const Json* array(const Json& value, std::string_view place, std::string_view what,
                      size_t maxCount) {
        if (!value.is_array()) {
            fault(place, std::string(what) + " must be an array, not " + describe(value));
            return nullptr;
        }
        // The size is tested before the caller walks the list. A list that is too long is refused
        // as a whole, not cut to the limit.
        if (value.size() > maxCount) {
            fault(place, std::string(what) + " has " + std::to_string(value.size()) +
                             " items; at most " + std::to_string(maxCount) + " are allowed");
            return nullptr;
        }
        return &value;
    }

    // [x, y, width, height] with 0 < width, height <= kPictureSize.
    std::optional<Rect> rect(const Json& value, std::string_view place, std::string_view what) {
        if (!value.is_array() || value.size() != 4) {
            fault(place,
                  std::string(what) + " must be [x, y, width, height], not " + describe(value));
            return std::nullopt;
        }
        // The four parts are read before the results are tested, so one rectangle can report
        // several bad parts.
        auto x = number(value[0], place, std::string(what) + " x", -limits::kCoordinate,
                        limits::kCoordinate);
        auto y = number(value[1], place, std::string(what) + " y", -limits::kCoordinate,
                        limits::kCoordinate);
        auto width = number(value[2], place, std::string(what) + " width", 0, limits::kPictureSize);
        auto height =
            number(value[3], place, std::string(what) + " height", 0, limits::kPictureSize);
        if (!x || !y || !width || !height) {
            return std::nullopt;
        }
        // number() accepts a side of exactly 0 because its lower bound is inclusive, so emptiness
        // is tested here: [0, 0, 0, 50] gives "is empty (0 x 50)".
        if (*width <= 0 || *height <= 0) {
            fault(place, std::string(what) + " is empty (" + formatNumber(*width) + " x " +
                             formatNumber(*height) + ")");
            return std::nullopt;
        }
        return Rect{*x, *y, *width, *height};
    }

  private:
    Faults& m_faults;
};

// Keeps references to the caller's movie, asset list and faults, so these must outlive it. One
// object serves one parse() call, since the symbol index and the used paths are not cleared in
// between.
class ManifestParser {
  public:
    ManifestParser(Movie& movie, std::vector<AssetUse>& uses, Faults& faults)
        : m_movie(movie), m_uses(uses), m_faults(faults), m_check(faults) {}

    void parse(const Json& root);

  private:
    struct Run {
        int first = 1;
        int last = 1;
    };

    void parseStage(const Json& stage);
    void parseLibrary(const Json& sounds);
    void parseSymbols(const Json& symbols);
    void parseSymbolBody(const Json& item, Symbol& symbol, const std::string& place);
    void parsePicture(const Json& item, Symbol& symbol, const std::string& place);
    void parseClip(const Json& item, Symbol& symbol, const std::string& place);
    void parseButton(const Json& item, Symbol& symbol, const std::string& place);
    void parsePlacements(const Json& list, Symbol& symbol, std::optional<int> frames,
                         const std::string& place);
    std::optional<Placement> parsePlacement(const Json& item, size_t index, bool inButton,
                                            std::optional<int> frames, const std::string& owner);
    bool parseKeys(const Json& list, Placement& placement, bool runKnown, const std::string& place);
    void checkInstanceNames(const Symbol& symbol, const std::string& place);
    void parseActions(const Json& list, Symbol& symbol, std::optional<int> frames,
                      const std::string& place);
    void parseFrameSounds(const Json& list, Symbol& symbol, std::optional<int> frames,
                          const std::string& place);
    std::optional<int> frameNumber(const Json& value, std::optional<int> frames,
                                   const std::string& place, std::string_view what);
    void parseRoot(const Json& root);
    void checkNesting();
    void use(const std::string& path, const std::string& place);

    std::string symbolPlace(size_t index) const;
    std::string chain(const std::vector<int>& symbols) const;

    Movie& m_movie;
    std::vector<AssetUse>& m_uses;
    Faults& m_faults;
    Checker m_check;
    // Symbol id to its position in m_movie.symbols. parseSymbols fills it in a first pass, before
    // a body is read; a position fits an int because the list is capped at 20000.
    std::unordered_map<std::string, int> m_symbolIndex;
    std::unordered_set<std::string> m_usedPaths;
    std::vector<bool> m_symbolValid;  // id and kind could be read
};

// Before the id is known, a symbol is named by its position counted from 1: index 2 reads "symbol
// 3". parseSymbols calls this anew for its messages because the answer changes once the id is
// stored.
std::string ManifestParser::symbolPlace(size_t index) const {
    const std::string& id = m_movie.symbols[index].id;
    if (!id.empty()) {
        return "symbol " + inQuotes(id);
    }
    return "symbol " + std::to_string(index + 1);
}

// A path used several times is listed once, with the place that used it first in reading order,
// library sounds before symbols.
void ManifestParser::use(const std::string& path, const std::string& place) {
    if (m_usedPaths.insert(path).second) {
        m_uses.push_back({path, place});
    }
}

void ManifestParser::parse(const Json& root) {
    // The collector may already hold faults when it arrives, so success is judged by whether the
    // count has grown and not by empty().
    const size_t faultsBefore = m_faults.count();
    if (!root.is_object()) {
        m_check.fault("", "movie.json must hold a JSON object, not " + describe(root));
        return;
    }
    m_check.checkKeys(root, {"format", "name", "frameRate", "stage", "root", "sounds", "symbols"},
                      "");
    // The format comes first: for another version, nothing else can be judged.
    const Json* format = m_check.field(root, "format", "", true);
    if (!format) {
        return;
    }
    auto version = m_check.integer(*format, "", "'format'", 0, INT32_MAX);
    if (!version) {
        return;
    }
    if (*version != kMovieFormatVersion) {
        m_check.fault("", "format " + std::to_string(*version) +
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
    // The frame rate and the stage are optional. When one is absent or faulty, the values already
    // in the movie stay.
    if (const Json* rate = m_check.field(root, "frameRate", "", false)) {
        if (auto value = m_check.number(*rate, "", "'frameRate'", limits::kMinFrameRate,
                                        limits::kMaxFrameRate)) {
            m_movie.frameRate = *value;
        }
    }
    if (const Json* stage = m_check.field(root, "stage", "", false)) {
        parseStage(*stage);
    }
    // Must run before the symbols, because parseFrameSounds looks its classes up in the library
    // filled here. In the other order, valid frame sounds would be refused as unknown.
    if (const Json* sounds = m_check.field(root, "sounds", "", false)) {
        parseLibrary(*sounds);
    }
    const Json* symbols = m_check.field(root, "symbols", "", true);
    if (symbols) {
        parseSymbols(*symbols);
    }
    // The root is looked up among the symbol ids, so it waits for them. Without a 'symbols' key
    // the lookup is skipped, as it would add a second fault for the same cause.
    if (const Json* rootId = m_check.field(root, "root", "", true); rootId && symbols) {
        parseRoot(*rootId);
    }
    // The walk needs every placement resolved, which holds when the manifest had no fault.
    if (m_faults.count() == faultsBefore) {
        checkNesting();
    }
}

void ManifestParser::parseStage(const Json& stage) {
    if (!m_check.isObject(stage, "", "'stage'")) {
        return;
    }
    m_check.checkKeys(stage, {"width", "height"}, "stage");
    // Once 'stage' is there both sides are required, and a fault in one does not stop the reading
    // of the other.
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

void ManifestParser::parseLibrary(const Json& sounds) {
    const Json* list = m_check.array(sounds, "", "'sounds'", limits::kLibrarySounds);
    if (!list) {
        return;
    }
    // The loop ends once 100 faults are counted, since later ones would not be kept. The other
    // loops over manifest lists stop in the same way.
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        const Json& item = (*list)[i];
        std::string place = "sound " + std::to_string(i + 1);
        if (!m_check.isObject(item, place, "a library sound")) {
            continue;
        }
        std::optional<std::string> soundClass;
        if (const Json* value = m_check.field(item, "class", place, true)) {
            soundClass = m_check.identifier(*value, place, "'class'");
        }
        // From here on messages name the sound by its class instead of its number, which is why
        // the class is read before the keys are checked.
        if (soundClass) {
            place = "sound " + inQuotes(*soundClass);
        }
        m_check.checkKeys(item, {"class", "asset"}, place);
        std::optional<std::string> asset;
        if (const Json* value = m_check.field(item, "asset", place, true)) {
            asset = m_check.assetName(*value, place, ".opus");
        }
        if (!soundClass || !asset) {
            continue;
        }
        // emplace keeps the first asset of a repeated class. The second asset still goes to use(),
        // so its path is listed as well.
        if (!m_movie.soundLibrary.emplace(*soundClass, *asset).second) {
            m_check.fault(place, "the sound class is defined twice");
        }
        use(*asset, place);
    }
}

void ManifestParser::parseSymbols(const Json& symbols) {
    const Json* list = m_check.array(symbols, "", "'symbols'", limits::kSymbols);
    if (!list) {
        return;
    }
    // First every id and kind, so that placements can refer to symbols listed after them.
    m_movie.symbols.resize(list->size());
    // Index i means the same symbol in the JSON list, in m_movie.symbols and here. The table has
    // its full size from now on, so references into it stay valid while the bodies are read.
    m_symbolValid.assign(list->size(), false);
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        const Json& item = (*list)[i];
        Symbol& symbol = m_movie.symbols[i];
        if (!m_check.isObject(item, symbolPlace(i), "a symbol")) {
            continue;
        }
        if (const Json* id = m_check.field(item, "id", symbolPlace(i), true)) {
            if (auto value = m_check.identifier(*id, symbolPlace(i), "'id'")) {
                // A repeated id leaves symbol.id empty, so the message falls back to the number.
                // If the first and the fifth symbol are both 'ball', it reads "symbol 5: the id
                // 'ball' is used by symbol 1 already", and references to 'ball' keep leading to
                // the first.
                if (m_symbolIndex.emplace(*value, static_cast<int>(i)).second) {
                    symbol.id = *value;
                } else {
                    m_check.fault(symbolPlace(i),
                                  "the id " + inQuotes(*value) + " is used by symbol " +
                                      std::to_string(m_symbolIndex[*value] + 1) + " already");
                }
            }
        }
        // Read even when the id was faulty, so that both faults of a symbol show in one run.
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
            m_check.fault(symbolPlace(i),
                          "'kind' is " + inQuotes(*name) + "; it must be picture, clip or button");
            continue;
        }
        // The body is read only for a symbol with both an id and a known kind. One with a good id
        // but a bad kind stays in the index, so placements of it do not also report a missing
        // symbol.
        m_symbolValid[i] = !symbol.id.empty();
    }
    for (size_t i = 0; i < list->size() && !m_faults.full(); ++i) {
        if (m_symbolValid[i]) {
            parseSymbolBody((*list)[i], m_movie.symbols[i], symbolPlace(i));
        }
    }
}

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
            // Both are set because they tell different things: the local optional says whether the
            // count could be read, which symbol.frameCount alone cannot show.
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

void ManifestParser::parseButton(const Json& item, Symbol& symbol, const std::string& place) {
    m_check.checkKeys(item, {"id", "kind", "hit", "placements"}, place);
    // A button is one frame long. Passing 1 as the frame count below gives its placements the run
    // 1..1 and makes parseKeys refuse a key on another frame.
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

void ManifestParser::parsePlacements(const Json& list, Symbol& symbol, std::optional<int> frames,
                                     const std::string& place) {
    const Json* items = m_check.array(list, place, "'placements'", limits::kPlacements);
    if (!items) {
        return;
    }
    for (size_t i = 0; i < items->size() && !m_faults.full(); ++i) {
        // A faulty placement is left out, so a stored one has a resolved symbol, a run that does
        // not go backwards and at least one key. The nesting walk and the budget index symbols by
        // it without a further test.
        auto placement =
            parsePlacement((*items)[i], i, symbol.kind == SymbolKind::Button, frames, place);
        if (placement) {
            symbol.placements.push_back(std::move(*placement));
        }
    }
    // Name clashes lie between placements, so they can be judged only after the whole list has
    // been read.
    checkInstanceNames(symbol, place);
}

std::optional<Placement> ManifestParser::parsePlacement(const Json& item, size_t index,
                                                        bool inButton, std::optional<int> frames,
                                                        const std::string& owner) {
    std::string place = join(owner, "placement " + std::to_string(index + 1));
    if (!m_check.isObject(item, place, "a placement")) {
        return std::nullopt;
    }
    Placement placement;
    // A fault clears ok and reading goes on, so that one placement can report several; the
    // placement is then dropped at the end. An unknown key is reported too but leaves ok set.
    bool ok = true;
    // The instance name, else the placed symbol, tells which placement a message is about.
    if (const Json* name = m_check.field(item, "name", place, false)) {
        if (auto id = m_check.identifier(*name, place, "'name'")) {
            placement.name = *id;
            place += " (" + inQuotes(*id) + ")";
        } else {
            ok = false;
        }
    }
    if (const Json* symbol = m_check.field(item, "symbol", place, true)) {
        if (auto id = m_check.identifier(*symbol, place, "'symbol'")) {
            // The place grows as the placement becomes known: "placement 3 ('door')" when it has a
            // name, or "placement 3 (symbol 'ball')" when it has none.
            if (placement.name.empty()) {
                place += " (symbol " + inQuotes(*id) + ")";
            }
            auto found = m_symbolIndex.find(*id);
            if (found == m_symbolIndex.end()) {
                m_check.fault(place,
                              "places " + inQuotes(*id) + ", which is not a symbol of the movie");
                ok = false;
            } else {
                // The symbol may stand later in the list, or even be the owner itself. Loops are
                // left for checkNesting to find.
                placement.symbol = found->second;
            }
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }
    m_check.checkKeys(item, {"symbol", "name", "frames", "keys", "visible", "taps", "color"},
                      place);

    // The run: given, or every frame of the clip. Buttons show their look on their one frame.
    bool runKnown = frames.has_value();
    // When the clip's length is unknown the run falls back to 1..1. runKnown is false in that
    // case, which keeps parseKeys from measuring the keys against a run nobody gave.
    placement.firstFrame = 1;
    placement.lastFrame = frames.value_or(1);
    if (const Json* run = m_check.field(item, "frames", place, false)) {
        if (inButton) {
            m_check.fault(place, "a button's placements have no 'frames'");
            ok = false;
        } else if (!run->is_array() || run->size() != 2) {
            m_check.fault(place, "'frames' must be [first, last], not " + describe(*run));
            ok = runKnown = false;
        } else {
            auto first = m_check.integer((*run)[0], place, "the first frame", 1, limits::kFrames);
            auto last = m_check.integer((*run)[1], place, "the last frame", 1, limits::kFrames);
            if (!first || !last) {
                ok = runKnown = false;
            } else if (*first > *last) {
                m_check.fault(place, "frames " + std::to_string(*first) + ".." +
                                         std::to_string(*last) + " run backwards");
                ok = runKnown = false;
            } else {
                placement.firstFrame = static_cast<int>(*first);
                placement.lastFrame = static_cast<int>(*last);
                // In a clip of 20 frames, [5, 25] reports "frames 5..25 exceed the clip's 20
                // frames". Clearing runKnown keeps its keys from adding follow-up faults about the
                // same run.
                if (frames && *last > *frames) {
                    m_check.fault(place, "frames " + std::to_string(*first) + ".." +
                                             std::to_string(*last) + " exceed the clip's " +
                                             std::to_string(*frames) + " frames");
                    ok = runKnown = false;
                }
            }
        }
    }
    if (const Json* keys = m_check.field(item, "keys", place, false)) {
        // The call stands before ok so that the keys are read, and their faults reported, even
        // when the placement has failed already.
        ok = parseKeys(*keys, placement, runKnown, place) && ok;
    }
    // No keys, or an empty list, means one key with default values on the first frame. The budget
    // depends on this: areaScale takes the largest scale over the keys, and with none it would
    // return 0 and count no raster bytes.
    if (placement.keys.empty()) {
        placement.keys.push_back(Keyframe{placement.firstFrame});
    }
    if (const Json* value = m_check.field(item, "visible", place, false)) {
        auto flag = m_check.boolean(*value, place, "'visible'");
        placement.visible = flag.value_or(true);
        // flag is an optional, so this tests whether a value could be read, not whether it is
        // true: "visible": false keeps ok set. The same holds for 'taps', 'tween' and the numbers
        // below.
        ok = ok && flag;
    }
    if (const Json* value = m_check.field(item, "taps", place, false)) {
        auto flag = m_check.boolean(*value, place, "'taps'");
        placement.takesTaps = flag.value_or(true);
        ok = ok && flag;
    }
    if (const Json* value = m_check.field(item, "color", place, false)) {
        if (!value->is_array() || value->size() != 8) {
            m_check.fault(place,
                          "'color' must be 8 numbers (red, green, blue, alpha "
                          "multipliers, then offsets), not " +
                              describe(*value));
            ok = false;
        } else {
            double channel[8] = {};
            // Reading goes on after a bad item so that the others are checked too. A bad one
            // becomes 0, which has no effect, since the cleared ok drops the placement.
            for (size_t c = 0; c < 8; ++c) {
                auto v = m_check.number((*value)[c], place, "'color' item " + std::to_string(c + 1),
                                        -limits::kCoordinate, limits::kCoordinate);
                ok = ok && v;
                channel[c] = v.value_or(0);
            }
            placement.color = ColorTransform{channel[0], channel[1], channel[2], channel[3],
                                             channel[4], channel[5], channel[6], channel[7]};
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return placement;
}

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
        // A key without 'frame' stands on the first frame of the run, which suits the first key
        // alone. In a run of 5..20, a second key without it would also land on 5 and fail the
        // order test below.
        key.frame = placement.firstFrame;
        if (const Json* value = m_check.field(item, "frame", keyPlace, false)) {
            auto frame = m_check.integer(*value, keyPlace, "'frame'", 1, limits::kFrames);
            if (!frame) {
                ok = false;
                // Left out of the list, as the range and order tests need a frame, and a made-up
                // one would mislead the order test of the next key.
                continue;
            }
            key.frame = static_cast<int>(*frame);
        }
        if (runKnown && (key.frame < placement.firstFrame || key.frame > placement.lastFrame)) {
            m_check.fault(keyPlace, "frame " + std::to_string(key.frame) + " is outside the run " +
                                        std::to_string(placement.firstFrame) + ".." +
                                        std::to_string(placement.lastFrame));
            ok = false;
        }
        // Frames must rise strictly, so one frame has at most one key. A key that fails this or
        // the range test is still stored, and the next key is compared with it.
        if (!placement.keys.empty() && key.frame <= placement.keys.back().frame) {
            m_check.fault(keyPlace, "frame " + std::to_string(key.frame) +
                                        " does not come after the key before (frame " +
                                        std::to_string(placement.keys.back().frame) +
                                        "); keys must be sorted by frame");
            ok = false;
        }
        struct Field {
            const char* key;
            double* target;
            double low;
            double high;
        };
        // The pointers lead into the local `key`, so the table is good only within this pass of
        // the loop. Five fields share the coordinate bound; alpha is held to 0..1.
        Field fields[] = {{"x", &key.x, -c, c},
                          {"y", &key.y, -c, c},
                          {"scaleX", &key.scaleX, -c, c},
                          {"scaleY", &key.scaleY, -c, c},
                          {"rotation", &key.rotation, -c, c},
                          {"alpha", &key.alpha, 0, 1}};
        // An absent or refused field keeps its Keyframe default. keyJson relies on this when it
        // leaves default values out.
        for (const Field& f : fields) {
            if (const Json* value = m_check.field(item, f.key, keyPlace, false)) {
                auto v = m_check.number(*value, keyPlace, inQuotes(f.key), f.low, f.high);
                ok = ok && v;
                *f.target = v.value_or(*f.target);
            }
        }
        if (const Json* value = m_check.field(item, "tween", keyPlace, false)) {
            auto flag = m_check.boolean(*value, keyPlace, "'tween'");
            ok = ok && flag;
            key.tween = flag.value_or(false);
        }
        placement.keys.push_back(key);
    }
    // One bad key makes the caller drop the whole placement, not just that key.
    return ok;
}

void ManifestParser::checkInstanceNames(const Symbol& symbol, const std::string& place) {
    // `name` points into symbol.placements, which spares a copy and holds because the list does
    // not change during this check.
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
            named.push_back({&p.name, p.firstFrame, p.lastFrame, i});
        }
    }
    // Brings equal names together with the earliest start first, so comparing neighbours is enough
    // and pairs further apart need no test of their own.
    std::sort(named.begin(), named.end(), [](const Use& a, const Use& b) {
        return *a.name != *b.name ? *a.name < *b.name : a.first < b.first;
    });
    // Within one name, sorted by first frame: a run that starts before the latest end so far
    // overlaps it.
    for (size_t i = 1; i < named.size() && !m_faults.full(); ++i) {
        const Use& before = named[i - 1];
        const Use& here = named[i];
        // Equality counts as a clash because the last frame belongs to the run: 1..5 and 5..8
        // share frame 5, while 1..5 and 6..8 may carry the same name.
        if (*before.name == *here.name && here.first <= before.last) {
            m_check.fault(place, "placements " + std::to_string(before.index + 1) + " and " +
                                     std::to_string(here.index + 1) + " both name " +
                                     inQuotes(*here.name) + " on frame " +
                                     std::to_string(here.first));
        }
        // Carries the longer run forward. With runs 1..10, 3..5 and 7..8 of one name, the third
        // starts after frame 5 and would look free next to the second. With 10 carried over, it is
        // found to clash with the first.
        if (*before.name == *here.name && before.last > here.last) {
            named[i].last = before.last;
            named[i].index = before.index;
        }
    }
}

std::optional<int> ManifestParser::frameNumber(const Json& value, std::optional<int> frames,
                                               const std::string& place, std::string_view what) {
    // Held first to the overall frame limit, then to the clip's own length where that is known: a
    // clip of 20 frames refuses 21 although the overall limit allows it.
    auto frame = m_check.integer(value, place, what, 1, limits::kFrames);
    if (!frame) {
        return std::nullopt;
    }
    if (frames && *frame > *frames) {
        m_check.fault(place, std::string(what) + " " + std::to_string(*frame) +
                                 " exceeds the clip's " + std::to_string(*frames) + " frames");
        return std::nullopt;
    }
    return static_cast<int>(*frame);
}

void ManifestParser::parseActions(const Json& list, Symbol& symbol, std::optional<int> frames,
                                  const std::string& place) {
    // At most one action per frame, so a clip's frame count bounds its actions.
    const Json* items = m_check.array(list, place, "'actions'",
                                      static_cast<size_t>(frames.value_or(limits::kFrames)));
    if (!items) {
        return;
    }
    // Maps a frame to the item that took it, so that the message for a repeat can name the earlier
    // action.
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
        if (const Json* value = m_check.field(item, "frame", actionPlace, true)) {
            frame = frameNumber(*value, frames, actionPlace, "frame");
        }
        const std::string* kind = nullptr;
        if (const Json* value = m_check.field(item, "do", actionPlace, true)) {
            kind = m_check.string(*value, actionPlace, "'do'");
        }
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
            m_check.fault(actionPlace, "'do' is " + inQuotes(*kind) +
                                           "; it must be stop, play, gotoAndStop or gotoAndPlay");
            continue;
        }
        // One lookup serves both groups: for the goto kinds a missing 'to' is a fault, while for
        // stop and play its presence is one.
        const Json* to = m_check.field(item, "to", actionPlace, needsTarget);
        if (to && !needsTarget) {
            m_check.fault(actionPlace, "'to' belongs only to gotoAndStop and gotoAndPlay");
            continue;
        }
        if (needsTarget) {
            // A missing 'to' was reported by field() just above, so the empty result adds no
            // second message.
            auto target = to ? frameNumber(*to, frames, actionPlace, "'to' frame") : std::nullopt;
            if (!target) {
                continue;
            }
            action.target = *target;
        }
        // The frame is claimed last, so an item dropped for another fault does not occupy it. Of
        // two sound actions on frame 7, the first stays and the second is reported against it.
        auto [it, fresh] = byFrame.emplace(action.frame, i);
        if (!fresh) {
            m_check.fault(actionPlace, "frame " + std::to_string(action.frame) +
                                           " has an action already (action " +
                                           std::to_string(it->second + 1) + ")");
            continue;
        }
        symbol.actions.push_back(action);
    }
    // The manifest may list actions in any order, but they are stored by rising frame: 9, 2, 5
    // becomes 2, 5, 9. Frames are unique by now, so no ties arise.
    std::stable_sort(symbol.actions.begin(), symbol.actions.end(),
                     [](const FrameAction& a, const FrameAction& b) { return a.frame < b.frame; });
}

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
        if (const Json* value = m_check.field(item, "class", soundPlace, true)) {
            soundClass = m_check.identifier(*value, soundPlace, "'class'");
        }
        // The class is tested on its own before the two results are combined, so a bad frame does
        // not hide an unknown class.
        if (soundClass && !m_movie.soundLibrary.contains(*soundClass)) {
            m_check.fault(soundPlace, "sound class " + inQuotes(*soundClass) +
                                          " is not in the movie's sound library");
            continue;
        }
        if (frame && soundClass) {
            // Unlike actions, several sounds may share a frame. They keep the order of the
            // manifest's list and are not sorted by frame.
            symbol.sounds.push_back({*frame, *soundClass});
        }
    }
}

void ManifestParser::parseRoot(const Json& rootId) {
    auto id = m_check.identifier(rootId, "", "'root'");
    if (!id) {
        return;
    }
    auto found = m_symbolIndex.find(*id);
    if (found == m_symbolIndex.end()) {
        m_check.fault("", "'root' is " + inQuotes(*id) + ", which is not a symbol of the movie");
        return;
    }
    const Symbol& symbol = m_movie.symbols[static_cast<size_t>(found->second)];
    if (symbol.kind != SymbolKind::Clip) {
        m_check.fault("", "'root' is " + inQuotes(*id) + ", which is not a clip");
        return;
    }
    // Reached only for an id that resolves to a clip; otherwise the movie keeps the root index it
    // came with.
    m_movie.rootSymbol = found->second;
}

std::string ManifestParser::chain(const std::vector<int>& symbols) const {
    // A long chain shows its first 12 ids, the number left out and the last id: 20 symbols give 12
    // ids, "... (7 more)" and the last one. A chain of 13 is printed whole, since the note would
    // stand for no symbol at all.
    constexpr size_t kShown = 12;
    std::string text;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (i == kShown && symbols.size() > kShown + 1) {
            text += " > ... (" + std::to_string(symbols.size() - kShown - 1) + " more)";
            // Jumps to the last symbol, which the lines below still print before the loop ends.
            i = symbols.size() - 1;
        }
        if (!text.empty()) {
            text += " > ";
        }
        text += m_movie.symbols[static_cast<size_t>(symbols[i])].id;
    }
    return text;
}

// Every placement is an edge from the symbol that places to the symbol placed. A walk with its
// own stack (no recursion, whatever the file) finds the cycles and the height of every symbol.
void ManifestParser::checkNesting() {
    const size_t count = m_movie.symbols.size();
    // kNew is not reached yet, kOnStack lies on the chain being followed, and kDone is finished
    // with its height settled. A placement of a kOnStack symbol closes a loop. A kDone symbol is
    // not walked again, so a symbol shared by many parents is not walked once per path.
    enum : uint8_t { kNew, kOnStack, kDone };
    std::vector<uint8_t> state(count, kNew);
    // The number of symbols in the longest chain downwards, the symbol itself included, so one
    // that places nothing has 1.
    std::vector<int> height(count, 1);
    // Has meaning only while the state is kOnStack: the index in `stack` at which a loop back to
    // the symbol begins.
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
            // Copied out as a plain index, because push_back below may move the storage of the
            // stack.
            const auto node = static_cast<size_t>(stack.back().symbol);
            const std::vector<Placement>& placements = m_movie.symbols[node].placements;
            if (stack.back().next < placements.size()) {
                // `next` moves on before the child is pushed, so the walk resumes with the
                // following placement when it returns here.
                const int child = placements[stack.back().next++].symbol;
                const auto c = static_cast<size_t>(child);
                if (state[c] == kOnStack) {
                    cycle = true;
                    std::vector<int> loop;
                    // The loop is the stack from the child up to the top, with the child once more
                    // to close it. If A places B and B places A, the stack is A, B and the chain
                    // reads A > B > A.
                    for (size_t i = stackPosition[c]; i < stack.size(); ++i) {
                        loop.push_back(stack[i].symbol);
                    }
                    loop.push_back(child);
                    m_check.fault(symbolPlace(c), "contains itself: " + chain(loop));
                } else if (state[c] == kNew) {
                    state[c] = kOnStack;
                    stackPosition[c] = stack.size();
                    stack.push_back({child, 0});
                }
                continue;
            }
            // The placements are used up, so a child is kDone unless it is still on the stack
            // because of a loop; such a child is passed over. Children of heights 1 and 3 give
            // this symbol 4.
            for (const Placement& p : placements) {
                const auto c = static_cast<size_t>(p.symbol);
                if (state[c] == kDone) {
                    height[node] = std::max(height[node], height[c] + 1);
                }
            }
            state[node] = kDone;
            stack.pop_back();
        }
    }
    // With a loop there is no finite depth, and some heights were worked out without the children
    // that closed it.
    if (cycle) {
        return;
    }
    // With no symbols max_element returns end(), which must not be dereferenced, so that test
    // stands first. A height of 64 passes and 65 is refused.
    auto deepest = std::max_element(height.begin(), height.end());
    if (deepest == height.end() || *deepest <= limits::kNestingDepth) {
        return;
    }
    // The chain down from the deepest symbol, always to a child one level less high.
    std::vector<int> path{static_cast<int>(deepest - height.begin())};
    // A height above 1 was set from a child exactly one lower, so the inner loop finds one in each
    // round and the path ends at a symbol of height 1.
    while (height[static_cast<size_t>(path.back())] > 1) {
        const Symbol& symbol = m_movie.symbols[static_cast<size_t>(path.back())];
        for (const Placement& p : symbol.placements) {
            if (height[static_cast<size_t>(p.symbol)] ==
                height[static_cast<size_t>(path.back())] - 1) {
                path.push_back(p.symbol);
                break;
            }
        }
    }
    m_check.fault(symbolPlace(static_cast<size_t>(path.front())),
                  "placements nest " + std::to_string(*deepest) +
                      " symbols deep, past the limit of " + std::to_string(limits::kNestingDepth) +
                      ": " + chain(path));
}

// --- writing

using OrderedJson = nlohmann::ordered_json;

// The order must stay x, y, width, height, as Checker::rect reads the parts by position.
OrderedJson rectJson(const Rect& r) {
    return OrderedJson::array({r.x, r.y, r.width, r.height});
}

// The file refers to symbols by id and the movie by index, so an index is turned back into an id
// here. One outside the table, negative ones included, gives an empty id instead of an access past
// the vector.
std::string symbolId(const Movie& movie, int index) {
    if (index < 0 || static_cast<size_t>(index) >= movie.symbols.size()) {
        return {};
    }
    return movie.symbols[static_cast<size_t>(index)].id;
}

OrderedJson keyJson(const Keyframe& key) {
    OrderedJson out = {{"frame", key.frame}, {"x", key.x}, {"y", key.y}};
    // Holds the defaults to compare with. A field equal to its default is left out, and parseKeys
    // restores it from the same Keyframe defaults. The frame, x and y are written in any case.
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
    // parsePlacement refuses 'frames' inside a button, so writing them would make the manifest
    // unreadable. For a clip the run is written even when it spans the whole clip.
    if (owner.kind != SymbolKind::Button) {
        // Two numbers in braces become an array; the library makes an object only from pairs that
        // begin with a string.
        out["frames"] = {p.firstFrame, p.lastFrame};
    }
    OrderedJson keys = OrderedJson::array();
    for (const Keyframe& key : p.keys) {
        keys.push_back(keyJson(key));
    }
    out["keys"] = std::move(keys);
    // The reader takes an absent 'visible' or 'taps' as true, so only false has to be written.
    if (!p.visible) {
        out["visible"] = false;
    }
    if (!p.takesTaps) {
        out["taps"] = false;
    }
    if (p.color) {
        const ColorTransform& c = *p.color;
        // The order must match the one in which parsePlacement fills ColorTransform: red, green,
        // blue and alpha multipliers, then the four offsets.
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
            // A picture ends here because parsePicture would refuse 'placements' as an unknown
            // key.
            return out;
        case SymbolKind::Button:
            out["kind"] = "button";
            out["hit"] = rectJson(symbol.hitArea);
            break;
        case SymbolKind::Clip:
            out["kind"] = "clip";
            // Written as an empty string, the class would be refused as an identifier on reading;
            // left out, it reads back as no class.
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
    // parseButton accepts neither 'actions' nor 'sounds', so a button stops before them.
    if (symbol.kind == SymbolKind::Button) {
        return out;
    }
    if (!symbol.actions.empty()) {
        OrderedJson actions = OrderedJson::array();
        for (const FrameAction& a : symbol.actions) {
            // parseActions knows four spellings for 'do', so actionName must return one of these
            // for the result to be readable.
            OrderedJson action = {{"frame", a.frame}, {"do", actionName(a.kind)}};
            // A 'to' beside stop or play is a fault on reading, so the target is written for the
            // two goto kinds alone.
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
            sounds.push_back({{"frame", s.frame}, {"class", s.soundClass}});
        }
        out["sounds"] = std::move(sounds);
    }
    return out;
}

}  // namespace

// Success shows only in `faults`, as nothing is returned. The movie may be partly filled when
// faults were added, so look at the collector before using it. Asset paths are appended to `uses`,
// and entries already there stay.
void parseManifest(std::string_view text, Movie& movie, std::vector<AssetUse>& uses,
                   Faults& faults) {
    try {
        Json root;
        BoundedDomBuilder builder(root);
        // False means that a builder callback stopped the parse. The tree may then be incomplete,
        // so it is dropped without being read and the movie stays untouched.
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            faults.add("",
                       builder.error().empty() ? "movie.json is not valid JSON" : builder.error());
            return;
        }
        ManifestParser(movie, uses, faults).parse(root);
    } catch (const std::exception& error) {
        // The checks above test every type before reading it; this is the last guard.
        faults.add("", std::string("movie.json cannot be read: ") + error.what());
    }
}

std::string writeManifest(const Movie& movie) {
    // The ordered JSON type keeps keys in the order of insertion, so the output follows the
    // sequence given here. The root goes out as an id, which parseRoot resolves again.
    OrderedJson out = {{"format", movie.formatVersion},
                       {"name", movie.name},
                       {"frameRate", movie.frameRate},
                       {"stage", {{"width", movie.stageWidth}, {"height", movie.stageHeight}}},
                       {"root", symbolId(movie, movie.rootSymbol)}};
    if (!movie.soundLibrary.empty()) {
        OrderedJson sounds = OrderedJson::array();
        for (const auto& [soundClass, asset] : movie.soundLibrary) {
            sounds.push_back({{"class", soundClass}, {"asset", asset}});
        }
        out["sounds"] = std::move(sounds);
    }
    OrderedJson symbols = OrderedJson::array();
    // Symbols are written in table order. Because parseSymbols assigns indices by position in the
    // list, a symbol has the same index after reading back.
    for (const Symbol& symbol : movie.symbols) {
        symbols.push_back(symbolJson(movie, symbol));
    }
    out["symbols"] = std::move(symbols);
    // Invalid UTF-8 in a name is replaced rather than thrown; the read-back check refuses it.
    return out.dump(1, '\t', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace reel
