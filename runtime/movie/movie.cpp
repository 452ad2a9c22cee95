/*
 * Answers questions about a loaded movie: where a placed object stands on a frame, which index a
 * symbol id has, and how enum values are spelled in the manifest. Nothing here changes the movie.
 */
#include "runtime/movie/movie.h"

#include <algorithm>

namespace reel {

Keyframe Placement::at(int frame) const {
    if (keys.empty()) {
        return Keyframe{frame};
    }
    // Finds the first key after the frame, which needs keys sorted by frame; the one before it is
    // the key in force.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const Keyframe& k) { return f < k.frame; });
    if (next == keys.begin()) {
        return keys.front();
    }
    const Keyframe& from = *(next - 1);
    // Without a tween, or past the last key, the earlier key is held and returned with its own
    // frame number.
    if (next == keys.end() || !from.tween || from.frame == frame) {
        return from;
    }
    const Keyframe& to = *next;
    // The later key lies strictly after the earlier one, so the divisor is above zero. With x 0 at
    // frame 1 and 40 at frame 5, frame 2 gives t = 0.25 and x = 10.
    double t = static_cast<double>(frame - from.frame) / (to.frame - from.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    Keyframe k = from;
    k.frame = frame;
    k.x = mix(from.x, to.x);
    k.y = mix(from.y, to.y);
    k.scaleX = mix(from.scaleX, to.scaleX);
    k.scaleY = mix(from.scaleY, to.scaleY);
    k.rotation = mix(from.rotation, to.rotation);
    k.alpha = mix(from.alpha, to.alpha);
    return k;
}

int Movie::findSymbol(const std::string& id) const {
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* kindName(SymbolKind kind) {
    switch (kind) {
        case SymbolKind::Picture:
            return "picture";
        case SymbolKind::Clip:
            return "clip";
        case SymbolKind::Button:
            return "button";
    }
    return "?";
}

const char* actionName(FrameActionKind kind) {
    switch (kind) {
        case FrameActionKind::Stop:
            return "stop";
        case FrameActionKind::Play:
            return "play";
        case FrameActionKind::GotoAndStop:
            return "gotoAndStop";
        case FrameActionKind::GotoAndPlay:
            return "gotoAndPlay";
    }
    return "?";
}

}  // namespace reel
