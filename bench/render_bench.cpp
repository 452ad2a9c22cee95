// Rendering one tick of a busy scene, against the 16.7 ms frame budget of a 60 Hz screen.
// Steady state: the pictures are rasterised before timing starts, as they are after a scene's
// first frame; the cold variant times that first frame. The direct variant draws the same
// pictures where they are shown straight from their SVGs with the SVG library, the yardstick
// of a cold frame (its tints left out, which flatters it a little).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "runtime/core/player.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/movie_builder.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "'>" + body + "</svg>";
}

// Eight kinds of picture, 60 placed: a full-stage background, then six clips (two of them
// nested in others) of nine or ten pictures each; a third of them turned, a quarter tinted,
// some faded.
struct BusyScene {
    reel::Player player;
    std::map<std::string, std::string> svgs;  // by asset

    BusyScene() : player(options()) {
        reel::test::MovieBuilder b("busy");
        std::vector<int> kinds;
        const char* fills[] = {"#e8463c", "#3a7bd5", "#ffd23f", "#6cc46a",
                               "#9b59b6", "#f39c12", "#1abc9c"};
        std::map<std::string, std::string> byId;
        byId["bg"] =
            svg(1024, 768,
                "<defs><linearGradient id='s' x2='0' y2='1'><stop offset='0' "
                "stop-color='#5ab4f0'/><stop offset='1' stop-color='#dff3ff'/>"
                "</linearGradient></defs><rect width='1024' height='768' "
                "fill='url(#s)'/><rect y='600' width='1024' height='168' fill='#8fd18b'/>");
        int bg = b.picture("bg", {0, 0, 1024, 768});
        for (int k = 0; k < 7; ++k) {
            std::string id = "p" + std::to_string(k);
            int size = 70 + 15 * k;
            kinds.push_back(b.picture(id, {-size / 2.0, -size / 2.0, double(size), double(size)}));
            byId[id] = svg(
                size, size,
                "<circle cx='" + std::to_string(size / 2) + "' cy='" + std::to_string(size / 2) +
                    "' r='" + std::to_string(size / 2 - 3) + "' fill='" + fills[k] +
                    "' stroke='#333' stroke-width='4'/>"
                    "<path d='M10 10 L" +
                    std::to_string(size - 10) + " " + std::to_string(size / 2) + " L10 " +
                    std::to_string(size - 10) + " Z' fill='#fff' opacity='0.7'/><text x='8' y='" +
                    std::to_string(size - 8) +
                    "' font-family='DejaVu Sans' "
                    "font-size='18'>Nyre</text>");
        }
        std::vector<int> groups;
        int placed = 1;
        for (int g = 0; g < 6; ++g) {
            int clip = b.clip("group" + std::to_string(g), 1);
            for (int i = 0; i < 10 && placed < 60; ++i, ++placed) {
                reel::Placement& p =
                    b.place(clip, kinds[static_cast<size_t>((g + i) % 7)], "i" + std::to_string(i),
                            1, 1, 60.0 * (i % 5), 90.0 * (i / 5));
                if (placed % 3 == 0) {
                    p.keys[0].rotation = 15.0 * placed;
                }
                if (placed % 4 == 0) {
                    p.color = reel::ColorTransform::tint(0xFFFFFF, 0.5);
                }
                if (placed % 7 == 0) {
                    p.keys[0].alpha = 0.6;
                }
            }
            groups.push_back(clip);
        }
        // group4 inside group1 and group5 inside group4: nesting three deep.
        b.place(groups[1], groups[4], "inner", 1, 1, 40, 200);
        b.place(groups[4], groups[5], "inner", 1, 1, 300, 0);
        int root = b.clip("root", 1);
        b.place(root, bg, "bg", 1, 1);
        const double at[][2] = {{40, 60}, {380, 40}, {700, 80}, {60, 420}};
        for (int g : {0, 1, 2, 3}) {
            b.place(root, groups[static_cast<size_t>(g)], "g" + std::to_string(g), 1, 1, at[g][0],
                    at[g][1]);
        }
        reel::Movie movie = *b.build(root)->def;
        for (const auto& [id, bytes] : byId) {
            movie.assets["pictures/" + id + ".svg"] = std::make_shared<const std::string>(bytes);
            svgs["pictures/" + id + ".svg"] = bytes;
        }
        auto prepared = reel::prepareMovie(std::make_shared<const reel::Movie>(movie), "busy");
        if (!prepared.movie || !player.startMain(reel::LoadedMoviePtr(prepared.movie)).empty()) {
            throw std::runtime_error("busy scene: " + prepared.error());
        }
    }

    static reel::PlayerOptions options() {
        reel::PlayerOptions o = reel::deterministicOptions();
        return o;
    }

    // Moves things the way a playing scene does, without changing any scale; with `spin`, four
    // pictures also turn a little every tick (the costliest thing to draw).
    void animate(int tick, bool spin) {
        player.tick();
        reel::Clip& root = *player.mainRoot();
        for (int g = 0; g < 4; ++g) {
            if (auto* c = root.childByName("g" + std::to_string(g))) {
                c->setX(c->x() + ((tick + g) % 2 ? 1.5 : -1.5));
                auto* first = c->asContainer()->childByName("i0");
                if (first && spin) {
                    first->setRotation(tick * 3.0);
                }
            }
        }
    }
};

void renderTick(benchmark::State& state, bool cold) {
    const bool spin = state.range(1) != 0;
    BusyScene scene;
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    reel::FrameBuffer frame(width, height);
    reel::PictureCache warmCache;
    reel::Renderer warm(warmCache);
    warm.render(scene.player, frame);  // rasterise everything once
    double rendering = 0;
    int tick = 0;
    for (auto _ : state) {
        scene.animate(++tick, spin);
        reel::PictureCache coldCache;
        reel::Renderer coldRenderer(coldCache);
        reel::Renderer& renderer = cold ? coldRenderer : warm;
        rendering += bench::timeIteration(state, [&] { renderer.render(scene.player, frame); });
        benchmark::DoNotOptimize(frame.words());
    }
    state.counters["pictures"] = warm.lastStats().picturesDrawn;
    state.counters["resampled"] = warm.lastStats().resampled;
    state.counters["rasterised"] = static_cast<double>(warmCache.stats().rasterised);
    state.counters["tinted"] = static_cast<double>(warmCache.stats().tinted);
    state.counters["pct_of_16.7ms"] =
        100 * rendering / (static_cast<double>(state.iterations()) * kBudgetSeconds);
}

// Every picture shown, drawn from its SVG by the SVG library through its matrix and opacity.
void drawDirect(const reel::DisplayObject& o, cairo_t* cr, double alpha,
                const std::map<std::string, RsvgHandle*>& handles) {
    if (!o.visible() || !(alpha * o.alpha() > 0)) {
        return;
    }
    cairo_save(cr);
    const reel::Matrix m = o.localMatrix();
    const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    if (const reel::Container* box = o.asContainer()) {
        for (const auto& child : box->children()) {
            drawDirect(*child, cr, alpha * o.alpha(), handles);
        }
    } else if (const auto* picture = dynamic_cast<const reel::Picture*>(&o)) {
        const reel::Rect& b = picture->symbol().bounds;
        const RsvgRectangle viewport{b.x, b.y, b.width, b.height};
        const double a = alpha * o.alpha();
        if (a < 1) {
            cairo_push_group(cr);
        }
        rsvg_handle_render_document(handles.at(picture->symbol().asset), cr, &viewport, nullptr);
        if (a < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, a);
        }
    }
    cairo_restore(cr);
}

void BM_RenderBusyDirectSvg(benchmark::State& state) {
    BusyScene scene;
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    reel::FrameBuffer frame(width, height);
    std::map<std::string, RsvgHandle*> handles;
    for (const auto& [asset, bytes] : scene.svgs) {
        handles[asset] = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), nullptr);
    }
    double rendering = 0;
    int tick = 0;
    for (auto _ : state) {
        scene.animate(++tick, false);
        rendering += bench::timeIteration(state, [&] {
            cairo_t* cr = cairo_create(frame.surface());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_scale(cr, width / 1024.0, width / 1024.0);
            drawDirect(scene.player.stage(), cr, 1, handles);
            cairo_destroy(cr);
        });
        benchmark::DoNotOptimize(frame.words());
    }
    for (auto& [asset, handle] : handles) {
        g_object_unref(handle);
    }
    state.counters["pct_of_16.7ms"] =
        100 * rendering / (static_cast<double>(state.iterations()) * kBudgetSeconds);
}

void BM_RenderBusyTick(benchmark::State& state) {
    renderTick(state, false);
}
void BM_RenderBusyFirstFrame(benchmark::State& state) {
    renderTick(state, true);
}

}  // namespace

// Arguments: the output's width (its height is 3/4 of it), and whether four pictures spin.
BENCHMARK(BM_RenderBusyTick)
    ->ArgNames({"width", "spin"})
    ->Args({1024, 0})
    ->Args({2048, 0})
    ->Args({1024, 1})
    ->Args({2048, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyFirstFrame)
    ->ArgNames({"width", "spin"})
    ->Args({1024, 0})
    ->Args({2048, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyDirectSvg)
    ->ArgName("width")
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
