#pragma once

// Where the stage lies in an output image: scaled to fit, centred, with bars on the two sides
// (or above and below) that it leaves free. The stage's rectangle is kept on whole pixels.

#include <algorithm>
#include <cmath>

namespace reel {

struct StagePoint {
    double x = 0;
    double y = 0;
};

struct StageMapping {
    double scale = 1;  // output pixels per stage unit
    // The stage's rectangle in output pixels.
    int left = 0, top = 0, width = 0, height = 0;
    int stageWidth = 0, stageHeight = 0;

    static StageMapping fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight) {
        StageMapping m;
        m.stageWidth = stageWidth;
        m.stageHeight = stageHeight;
        if (stageWidth <= 0 || stageHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
            return m;
        }
        double sx = static_cast<double>(outputWidth) / stageWidth;
        double sy = static_cast<double>(outputHeight) / stageHeight;
        m.scale = std::min(sx, sy);
        m.width = std::min(outputWidth, static_cast<int>(std::lround(stageWidth * m.scale)));
        m.height = std::min(outputHeight, static_cast<int>(std::lround(stageHeight * m.scale)));
        m.left = (outputWidth - m.width) / 2;
        m.top = (outputHeight - m.height) / 2;
        return m;
    }

    StagePoint toOutput(double stageX, double stageY) const {
        return {left + stageX * scale, top + stageY * scale};
    }
    // The stage point under an output pixel position (a tap in a window).
    StagePoint toStage(double outputX, double outputY) const {
        return {(outputX - left) / scale, (outputY - top) / scale};
    }
    // Whether an output position falls on the stage rather than on a bar.
    bool onStage(double outputX, double outputY) const {
        return outputX >= left && outputY >= top && outputX < left + width &&
               outputY < top + height;
    }
};

}  // namespace reel
