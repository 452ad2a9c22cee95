#pragma once

// The immutable definition of a movie: what a .reel file declares, validated and resolved.
// One Movie is shared (std::shared_ptr<const Movie>) by every clip placed from it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/movie/color_transform.h"

namespace reel {

inline constexpr int kMovieFormatVersion = 1;

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// Where a placed object stands on one keyframe, in its parent's coordinates.
struct Keyframe {
    int frame = 1;  // frame of the parent clip
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;  // degrees, clockwise
    double alpha = 1;
    bool tween = false;  // interpolate linearly towards the next keyframe

    bool operator==(const Keyframe&) const = default;
};

// One object placed by the timeline: one symbol under one instance name on a run of
// consecutive frames. It is one object on all frames of the run.
struct Placement {
    int symbol = -1;   // index into Movie::symbols
    std::string name;  // instance name; may be empty
    int firstFrame = 1;
    int lastFrame = 1;
    std::vector<Keyframe> keys;  // sorted by frame, at least one
    bool visible = true;
    bool takesTaps = true;
    std::optional<ColorTransform> color;

    // The transform the timeline gives the object on `frame` (within firstFrame..lastFrame).
    Keyframe at(int frame) const;

    bool operator==(const Placement&) const = default;
};

enum class FrameActionKind { Stop, Play, GotoAndStop, GotoAndPlay };

// A declarative frame script from content, for clips that need no code.
struct FrameAction {
    int frame = 1;
    FrameActionKind kind = FrameActionKind::Stop;
    int target = 0;  // destination frame for the goto kinds

    bool operator==(const FrameAction&) const = default;
};

// A library sound that starts when the clip enters `frame` while playing.
struct FrameSound {
    int frame = 1;
    std::string soundClass;

    bool operator==(const FrameSound&) const = default;
};

enum class SymbolKind { Picture, Clip, Button };

struct Symbol {
    std::string id;
    SymbolKind kind = SymbolKind::Clip;
    std::string className;  // clips only; empty = plain clip

    // Picture: an SVG asset drawn into `bounds` (the picture's own coordinates).
    std::string asset;
    Rect bounds;

    // Clip: frames 1..frameCount. Button: one frame, its look in `placements`.
    int frameCount = 1;
    std::vector<Placement> placements;  // back to front
    std::vector<FrameAction> actions;
    std::vector<FrameSound> sounds;

    // Button: the area that takes taps, in the button's coordinates.
    Rect hitArea;

    bool operator==(const Symbol&) const = default;
};

struct Movie {
    int formatVersion = kMovieFormatVersion;
    std::string name;  // class namespace: full class names are "<name>::<class>"
    double frameRate = 24;
    int stageWidth = 1024;
    int stageHeight = 768;
    int rootSymbol = -1;
    std::vector<Symbol> symbols;
    std::map<std::string, std::string> soundLibrary;  // sound class name -> asset path
    // Asset path ("pictures/x.svg", "sounds/y.opus") -> file bytes, undecoded.
    std::map<std::string, std::shared_ptr<const std::string>> assets;
    uint64_t fileBytes = 0;  // size of the .reel file it was read from

    const Symbol& root() const { return symbols.at(static_cast<size_t>(rootSymbol)); }
    int findSymbol(const std::string& id) const;
};

using MoviePtr = std::shared_ptr<const Movie>;

// The names the manifest uses: "picture", "clip", "button"; "stop", "gotoAndPlay", ...
const char* kindName(SymbolKind kind);
const char* actionName(FrameActionKind kind);

}  // namespace reel
