#include "platform/web/web_first_frame.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/web/web_compositor.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/raster_ahead.h"

namespace reel {

namespace {

// What rasterising and handing over a megapixel is seen to cost here (ms), to tell the page's
// idle time what a step may take.
double g_msPerMegapixel = 20;

}  // namespace

std::vector<WebLoadStep> firstFrameSteps(const LoadedMoviePtr& movie, PictureCache& cache,
                                         WebCompositor& compositor, double outputScale) {
    std::vector<WebLoadStep> steps;
    if (!(outputScale > 0) || !movie) {
        return steps;
    }
    using Tint = std::tuple<double, double, double, double, double, double, double, double>;
    std::set<std::tuple<const Symbol*, double, double, Tint>> seen;
    std::vector<PictureAhead> pictures = firstFramePictures(movie, kFirstFrames);
    // The first frame's before the next frames', shown before hidden ones.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PictureAhead& a, const PictureAhead& b) {
                         return std::tie(a.hidden, a.tick) < std::tie(b.hidden, b.tick);
                     });
    for (const PictureAhead& p : pictures) {
        const double sx = std::hypot(p.m.a, p.m.b), sy = std::hypot(p.m.c, p.m.d);
        if (!p.symbol || sx < 1e-6 || sy < 1e-6 || !std::isfinite(sx) || !std::isfinite(sy)) {
            continue;
        }
        // As the renderer asks: the scale quantised relative to the output's, the alpha
        // multiplier painted rather than tinted.
        const double scaleX = outputScale * quantiseScale(sx);
        const double scaleY = outputScale * quantiseScale(sy);
        ColorTransform pixels = p.color;
        if (pixels.alphaOffset == 0) {
            pixels.alphaMultiplier = 1;
        }
        const Tint tint{pixels.redMultiplier,   pixels.greenMultiplier, pixels.blueMultiplier,
                        pixels.alphaMultiplier, pixels.redOffset,       pixels.greenOffset,
                        pixels.blueOffset,      pixels.alphaOffset};
        if (!seen.emplace(p.symbol, scaleX, scaleY, tint).second) {
            continue;
        }
        auto document = movie->pictures.find(p.symbol->asset);
        const double megapixels =
            p.symbol->bounds.width * scaleX * p.symbol->bounds.height * scaleY / 1e6;
        WebLoadStep step;
        // The first frame's before the movie is handed over; the next frames' right after it,
        // before anything else the page's idle time is asked for.
        step.afterHandOver = p.tick != 0 || p.hidden;
        step.document = document == movie->pictures.end() ? nullptr : document->second;
        step.estimateMs = megapixels * g_msPerMegapixel;
        step.run = [movie, symbol = p.symbol, scaleX, scaleY, pixels, megapixels, &cache,
                    &compositor] {
            const double start = emscripten_get_now();
            RasterPtr raster = cache.tinted(cache.raster(movie, *symbol, scaleX, scaleY), pixels);
            compositor.upload(raster);
            if (megapixels > 0.25) {
                const double ms = (emscripten_get_now() - start) / megapixels;
                g_msPerMegapixel = 0.7 * g_msPerMegapixel + 0.3 * ms;
            }
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace reel
