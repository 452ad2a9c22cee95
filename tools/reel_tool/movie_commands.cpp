// reel-tool pack, check and info: the movie file commands.

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/load/package_load.h"
#include "runtime/movie/movie_reader.h"
#include "tools/reel_tool/commands.h"

namespace reel::tool {

namespace {

// %g keeps six significant digits and drops trailing zeros: 12.50 gives "12.5", and 1234567 gives
// "1.23457e+06".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string rect(const Rect& r) {
    return number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height);
}

// Only exactly one takes the singular, so zero reads "0 keys".
std::string count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void printLines(std::FILE* out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::fprintf(out, "%s\n", line.c_str());
    }
}

int runPack(const Args& args) {
    if (args.size() != 2) {
        return usageError("pack");
    }
    // Errors from reading the folder end the command before anything is written, and read.movie is
    // dereferenced only once ok() has held.
    ReadResult read = readMovieFolder(args[0]);
    if (!read.ok()) {
        printLines(stderr, read.errors);
        return 1;
    }
    // The writer reports by text: an empty string means the file was written.
    std::string fault = writeMovieFile(*read.movie, args[1]);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    return 0;
}

int runCheck(const Args& args) {
    if (args.empty()) {
        return usageError("check");
    }
    // One bad file sets the exit code for the whole run, but the files after it are still checked,
    // so a single run lists the faults of all of them.
    int status = 0;
    for (const std::string& file : args) {
        // What a load does, budget and all, and every sound decoded to its end: a movie that
        // passes here loads and plays.
        PrepareResult load = loadMovieFile(file, file, SoundCheck::DecodeWhole);
        if (load.ok()) {
            std::printf("%s: ok\n", file.c_str());
        } else {
            // The faults are this command's result, so they go to stdout beside the "ok" lines;
            // pack and info send theirs to stderr.
            printLines(stdout, load.errors);
            status = 1;
        }
    }
    return status;
}

// Builds one line from the parts that differ from the plain case: a name, several keys, hidden, no
// taps or a colour are mentioned only when present. Numbering starts at 1, while `index` starts at
// 0.
void printPlacement(const Movie& movie, const Symbol& owner, size_t index, const Placement& p) {
    // p.symbol is an index into movie.symbols and isn't checked here, so the movie must come from
    // a read that succeeded.
    std::string line = "  placement " + std::to_string(index + 1) + ": " +
                       movie.symbols[static_cast<size_t>(p.symbol)].id;
    if (!p.name.empty()) {
        line += " as '" + p.name + "'";
    }
    // The frame range is left out for a button's placements and printed for those of any other
    // owner.
    if (owner.kind != SymbolKind::Button) {
        line += ", frames " + std::to_string(p.firstFrame) + ".." + std::to_string(p.lastFrame);
    }
    // Needs at least one key. Only the first key's position is shown; a placement that moves is
    // recognised by the key count that follows.
    const Keyframe& k = p.keys.front();
    line += ", at " + number(k.x) + " " + number(k.y);
    if (p.keys.size() > 1) {
        line += ", " + count(p.keys.size(), "key", "keys");
    }
    if (!p.visible) {
        line += ", hidden";
    }
    if (!p.takesTaps) {
        line += ", no taps";
    }
    if (p.color) {
        line += ", coloured";
    }
    std::printf("%s\n", line.c_str());
}

// Prints a heading line suited to the kind, then one indented line for each placement, action and
// sound. In a clip's heading, counts of actions and sounds are left out when zero, but frames and
// placements are always given.
void printSymbol(const Movie& movie, const Symbol& s) {
    std::string line = "symbol " + s.id + ": " + kindName(s.kind);
    switch (s.kind) {
        case SymbolKind::Picture:
            line += ", " + s.asset + ", bounds " + rect(s.bounds);
            break;
        case SymbolKind::Button:
            line += ", hit " + rect(s.hitArea) + ", " +
                    count(s.placements.size(), "placement", "placements");
            break;
        case SymbolKind::Clip:
            if (!s.className.empty()) {
                line += ", class " + s.className;
            }
            line += ", " + count(static_cast<size_t>(s.frameCount), "frame", "frames") + ", " +
                    count(s.placements.size(), "placement", "placements");
            if (!s.actions.empty()) {
                line += ", " + count(s.actions.size(), "action", "actions");
            }
            if (!s.sounds.empty()) {
                line += ", " + count(s.sounds.size(), "sound", "sounds");
            }
            break;
    }
    std::printf("%s\n", line.c_str());
    for (size_t i = 0; i < s.placements.size(); ++i) {
        printPlacement(movie, s, i, s.placements[i]);
    }
    for (const FrameAction& a : s.actions) {
        // Only the two goto kinds carry a frame to go to, so a goto to frame 12 ends in " 12" and
        // the other actions end at their name.
        std::string target =
            a.kind == FrameActionKind::GotoAndStop || a.kind == FrameActionKind::GotoAndPlay
                ? " " + std::to_string(a.target)
                : std::string();
        std::printf("  action frame %d: %s%s\n", a.frame, actionName(a.kind), target.c_str());
    }
    for (const FrameSound& fs : s.sounds) {
        std::printf("  sound frame %d: %s\n", fs.frame, fs.soundClass.c_str());
    }
}

// Totals come first, gathered in one pass over the symbols and one over the assets, then the
// details of symbols, sounds and assets. The movie is read once and every later line is printed
// from that copy in memory.
int runInfo(const Args& args) {
    if (args.size() != 1) {
        return usageError("info");
    }
    ReadResult read = readMovieFile(args[0]);
    if (!read.ok()) {
        printLines(stderr, read.errors);
        return 1;
    }
    const Movie& movie = *read.movie;
    // Indexed by the numeric value of SymbolKind, so each kind must stay below 3; another kind
    // needs a larger array and its own count in the "symbols" line.
    size_t kinds[3] = {};
    size_t placements = 0;
    for (const Symbol& s : movie.symbols) {
        ++kinds[static_cast<int>(s.kind)];
        placements += s.placements.size();
    }
    uint64_t assetBytes = 0;
    for (const auto& entry : movie.assets) {
        assetBytes += entry.second->size();
    }
    std::printf("movie %s\n", movie.name.c_str());
    std::printf("format %d\n", movie.formatVersion);
    std::printf("frame rate %s\n", number(movie.frameRate).c_str());
    std::printf("stage %d x %d\n", movie.stageWidth, movie.stageHeight);
    std::printf("root %s\n", movie.root().id.c_str());
    std::printf("symbols %zu (%s, %s, %s)\n", movie.symbols.size(),
                count(kinds[static_cast<int>(SymbolKind::Picture)], "picture", "pictures").c_str(),
                count(kinds[static_cast<int>(SymbolKind::Clip)], "clip", "clips").c_str(),
                count(kinds[static_cast<int>(SymbolKind::Button)], "button", "buttons").c_str());
    std::printf("placements %zu\n", placements);
    std::printf("library sounds %zu\n", movie.soundLibrary.size());
    // The cast makes the argument match %llu, because the type behind uint64_t differs between
    // platforms.
    std::printf("assets %zu (%llu bytes)\n", movie.assets.size(),
                static_cast<unsigned long long>(assetBytes));
    std::printf("file %llu bytes\n", static_cast<unsigned long long>(movie.fileBytes));
    for (const Symbol& s : movie.symbols) {
        printSymbol(movie, s);
    }
    for (const auto& [soundClass, asset] : movie.soundLibrary) {
        // Its length as it plays: decoded, so what the header claims does not count.
        std::string length = "not decodable";
        auto bytes = movie.assets.find(asset);
        // A library sound whose asset is absent keeps the bare "not decodable"; one that is there
        // but fails to decode gets the decoder's reason added.
        if (bytes != movie.assets.end() && bytes->second) {
            DecodeResult decoded = decodeOpus(*bytes->second);
            if (decoded.sound) {
                // The cast comes before the division so that a fraction of a second survives.
                double seconds = static_cast<double>(decoded.sound->frames()) / kMixRate;
                char text[64];
                // The frame count is rounded up to cover the whole sound: 2.05 seconds at 12
                // frames a second is 24.6, printed as "2.05 s (25 frames at 12 a second)".
                std::snprintf(text, sizeof text, "%.2f s (%.0f frames at %g a second)", seconds,
                              std::ceil(seconds * movie.frameRate), movie.frameRate);
                length = text;
            } else {
                length = "not decodable: " + decoded.error;
            }
        }
        std::printf("sound %s: %s, %s\n", soundClass.c_str(), asset.c_str(), length.c_str());
    }
    for (const auto& [name, bytes] : movie.assets) {
        std::printf("asset %s: %zu bytes\n", name.c_str(), bytes->size());
    }
    return 0;
}

// The name here must equal the one its function passes to usageError, which looks the arguments up
// by it; with a different name the usage line would lack them.
const CommandRegistration kPack{"pack", "SRC_DIR OUT.reel",
                                "builds a movie file from a source folder", runPack};
// `check --app` is a command of its own that main tries first, so runCheck doesn't see an --app
// that directly follows the name.
const CommandRegistration kCheck{"check", "FILE...", "validates movie files", runCheck};
const CommandRegistration kInfo{"info", "FILE", "lists what a movie file holds", runInfo};

}  // namespace

}  // namespace reel::tool
