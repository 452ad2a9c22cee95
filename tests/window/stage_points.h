#pragma once

// Where to tap a shown object of the stage so that the tap reaches it, found like the headless
// runner's `tap` (the centre of its bounds, else a grid over them), and where that stage point
// lies in an output of a given size.

#include <optional>
#include <string>

#include "runtime/core/player.h"
#include "runtime/render/stage_mapping.h"
#include "tools/runner/runner.h"

namespace kidney::test {

inline bool reaches(const reel::DisplayObject* hit, const reel::DisplayObject* object) {
    for (; hit; hit = hit->parent()) {
        if (hit == object) {
            return true;
        }
    }
    return false;
}

inline std::optional<reel::StagePoint> tapPoint(reel::Player& player, const std::string& path) {
    reel::DisplayObject* object = reel::findByPath(player.stage(), path, true);
    if (!object) {
        return std::nullopt;
    }
    reel::Rect b = object->stageBounds();
    if (b.width <= 0 || b.height <= 0) {
        return std::nullopt;
    }
    constexpr int kSteps = 24;
    for (int j = -1; j <= kSteps; ++j) {
        for (int i = 0; i <= kSteps; ++i) {
            // First the centre, then the grid.
            double x = j < 0 ? b.x + b.width / 2 : b.x + b.width * (i + 0.5) / (kSteps + 1);
            double y = j < 0 ? b.y + b.height / 2 : b.y + b.height * (j + 0.5) / (kSteps + 1);
            if (reaches(player.hitTarget(x, y), object)) {
                return reel::StagePoint{x, y};
            }
            if (j < 0) {
                break;
            }
        }
    }
    return std::nullopt;
}

inline reel::StagePoint toOutput(const reel::Player& player, reel::StagePoint p, int width,
                                 int height) {
    return reel::StageMapping::fit(player.stageWidth(), player.stageHeight(), width, height)
        .toOutput(p.x, p.y);
}

inline int mainFrame(const reel::Player& player) {
    return player.mainRoot() ? player.mainRoot()->currentFrame() : 0;
}

}  // namespace kidney::test
