#pragma once

// Where to tap a shown object of the stage so that the tap reaches it, found as the headless
// harness finds it for `tap`, and where that stage point
// lies in an output of a given size.

#include <optional>
#include <string>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "runtime/render/stage_mapping.h"
#include "tools/runner/runner.h"

namespace kidney::test {

inline std::optional<reel::StagePoint> tapPoint(reel::Player& player, const std::string& path) {
    reel::DisplayObject* object = reel::findByPath(player.stage(), path, true);
    if (!object) {
        return std::nullopt;
    }
    return reel::tapPoint(player, *object);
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
