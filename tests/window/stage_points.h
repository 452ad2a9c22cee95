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

inline std::optional<reel::StagePoint> tapPoint(reel::Player& player, const std::string& path) {
    reel::DisplayObject* object = reel::findByPath(player.stage(), path, true);
    double x = 0, y = 0;
    if (!object || !reel::tapPoint(player, *object, x, y)) {
        return std::nullopt;
    }
    return reel::StagePoint{x, y};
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
