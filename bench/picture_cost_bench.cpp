// What drawing the costliest pictures a movie may hold really takes, against what the picture
// cost counts for them (runtime/svg/svg_cost.h). For each feature that makes drawing slow, the
// picture with as much of it as one picture's budget allows is made here, in code, and drawn
// once at 2048 x 1536 on this thread: "counted" is its counted cost, the time is the drawing's,
// "ratio" the drawing's time over the counted cost (below 1: the count is a bound), "rss_mb" the
// process's peak memory so far. Run on one core: taskset -c 2 build/reel_bench
// --benchmark_filter=PictureCost. A movie draws at most kMovieSeconds of counted cost: the
// largest ratio times that is what any movie the checks accept takes to draw every picture.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "runtime/movie/movie_limits.h"
#include "runtime/svg/svg_cost.h"
#include "runtime/svg/svg_document.h"
#include "runtime/svg/svg_profile.h"

namespace {

// Each entry of the table below turns a count n into the text of one SVG picture. A search grows n
// until the cost check refuses the picture, then closes in on the largest n still accepted, and
// the benchmark parses and draws that picture and sets the time against its counted cost. Counting
// and drawing share this one size, as a ratio of the two means nothing otherwise. The benchmarks
// are registered while the program's statics are initialised, so the table has to be defined
// before the registration that walks it.
constexpr double kWidth = 2048, kHeight = 1536;

// The view box has the canvas's 4:3 shape, so a picture fills it at exactly twice its own units: a
// 1024 x 768 rectangle covers all 2048 x 1536 pixels.
std::string svg(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1024 768'>" + body + "</svg>";
}

// Calls the maker with 0 to n - 1 in order and joins the results; an n of zero or less gives an
// empty string.
std::string times(int n, const std::function<std::string(int)>& one) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += one(i);
    }
    return out;
}

// A repeatable pseudo-random number in [0, 1) for the i-th of something.
double noise(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so large products are harmless here. The salt gives
    // separate sequences for the same i, as for a point's x and y.
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // Keeps the low 24 bits and divides by 2^24: the largest result is 16777215 / 16777216, still
    // below 1.
    return (x & 0xFFFFFF) / static_cast<double>(0x1000000);
}

std::string coordinate(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Path data from the origin through n points scattered over a width x height box.
std::string scatteredPath(int n, double width, double height) {
    // n points give n line segments after the starting move. The box sets what is stressed: the
    // same n in 10 x 10 units piles up crossings in a few pixels, while 1024 x 768 makes each edge
    // long. The fixed salts 1 and 2 make the points the same on every run.
    return "M0,0" + times(n, [=](int i) {
               return " L" + coordinate(noise(i, 1) * width) + "," +
                      coordinate(noise(i, 2) * height);
           });
}

// The filter region is in fractions of the filtered shape's box, so 0, 0, 1, 1 is exactly the
// rectangle, without the margin SVG adds by default. Each of the n rectangles thus runs the
// primitive over the full canvas.
std::string filtered(const std::string& primitive, int n) {
    return svg("<filter id='f' x='0' y='0' width='1' height='1'>" + primitive + "</filter>" +
               times(n, [](int) {
                   return std::string(
                       "<rect width='1024' height='768' fill='#c44' "
                       "filter='url(#f)'/>");
               }));
}

// Draws a diagonal gradient of side x side pixels, encodes it as PNG in memory and returns that as
// base64 for a data URI.
std::string pngBase64(int side) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(image);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, side, side);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0.2, 0.2);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.2, 0.2, 1);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(
        image,
        [](void* out, const unsigned char* data, unsigned int length) {
            // The encoder hands over its output in pieces, so each is appended; `out` is the `png`
            // string passed as the closure below.
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(image);
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < png.size(); i += 3) {
        uint32_t block = 0;
        for (size_t j = 0; j < 3; ++j) {
            // Going through unsigned char keeps bytes of 0x80 and up from being sign-extended over
            // the rest of the block. Places past the end are filled with zero bits.
            block = block << 8 | (i + j < png.size() ? static_cast<unsigned char>(png[i + j]) : 0u);
        }
        for (size_t j = 0; j < 4; ++j) {
            // With r bytes left, digits 0 to r are real and the others are padding. A lone last
            // byte 0x4D makes the block 0x4D0000, whose first two digits are 19 and 16: "TQ==".
            out += j <= (png.size() - i) ? kDigits[(block >> (18 - 6 * j)) & 63] : '=';
        }
    }
    return out;
}

// Each costly feature, as a picture holding `n` of it.
const std::pair<const char*, std::function<std::string(int)>> kWorst[] = {
    {"blurs", [](int n) { return filtered("<feGaussianBlur stdDeviation='4'/>", n); }},
    {"morphology", [](int n) { return filtered("<feMorphology radius='2'/>", n); }},
    {"turbulence",
     [](int n) { return filtered("<feTurbulence baseFrequency='0.02' numOctaves='10'/>", n); }},
    {"displacement",
     [](int n) {
         return filtered("<feDisplacementMap in='SourceGraphic' in2='SourceAlpha' scale='9'/>", n);
     }},
    {"lighting",
     [](int n) {
         return filtered(
             "<feSpecularLighting specularExponent='20'><feSpotLight x='100' y='100' "
             "z='90' pointsAtX='500' limitingConeAngle='30'/></feSpecularLighting>",
             n);
     }},
    {"css_filters",
     [](int n) {
         return svg(times(n, [](int) {
             return std::string(
                 "<rect width='1024' height='768' fill='#4c4' "
                 "style='filter: blur(3px) drop-shadow(4px 4px 2px black)'/>");
         }));
     }},
    {"masks",
     [](int n) {
         // Each rectangle shown is only 2 x 2 units, but its mask covers the whole picture, so the
         // mask's cost is what n multiplies. The modulo keeps the rectangles inside the view box.
         return svg("<mask id='m'><rect width='1024' height='768' fill='white'/></mask>" +
                    times(n, [](int i) {
                        return "<rect x='" + std::to_string(i % 1000) +
                               "' y='9' width='2' height='2' mask='url(#m)'/>";
                    }));
     }},
    {"layers",
     [](int n) {
         // A group with opacity below 1 is composed apart before it is blended, so each n asks for
         // two nested full-size layers.
         return svg(times(n, [](int) {
             return std::string(
                 "<g opacity='0.9'><g opacity='0.9'><rect width='1024' height='768'/></g></g>");
         }));
     }},
    {"tangled_path", [](int n) { return svg("<path d='" + scatteredPath(n, 10, 10) + "'/>"); }},
    {"long_lines", [](int n) { return svg("<path d='" + scatteredPath(n, 1024, 768) + "'/>"); }},
    {"stroked_lines",
     [](int n) {
         return svg("<path fill='none' stroke='black' stroke-width='3' d='" +
                    scatteredPath(n, 1024, 768) + "'/>");
     }},
    {"dashes",
     [](int n) {
         return svg(times(n, [](int i) {
             return "<line x1='0' y1='" + std::to_string(i % 768) + "' x2='1024' y2='" +
                    std::to_string((i * 7) % 768) + "' stroke='red' stroke-dasharray='0.5'/>";
         }));
     }},
    {"long_text",
     [](int n) {
         return svg(
             "<text x='0' y='20' font-size='10'>" +
             times(n, [](int i) { return std::string(1, static_cast<char>('a' + i % 26)); }) +
             "</text>");
     }},
    {"many_texts",
     [](int n) {
         return svg(times(n, [](int i) {
             return "<text x='" + std::to_string(i % 1000) + "' y='" + std::to_string(i % 760) +
                    "' font-size='40'>abcdefghij</text>";
         }));
     }},
    {"radial_gradients",
     [](int n) {
         return svg(
             "<radialGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' "
             "stop-color='blue'/></radialGradient>" +
             times(n, [](int) {
                 return std::string("<rect width='1024' height='768' fill='url(#g)'/>");
             }));
     }},
    {"blurred_pattern",
     [](int n) {
         return svg(
             "<pattern id='p' width='200' height='200' patternUnits='userSpaceOnUse'>"
             "<circle cx='100' cy='100' r='80' style='filter: blur(6px)'/></pattern>" +
             times(n, [](int i) {
                 return "<rect x='" + std::to_string(i % 900) +
                        "' y='9' width='120' height='700' fill='url(#p)'/>";
             }));
     }},
    {"markers",
     [](int n) {
         // Mid markers go on every vertex but the first and last; the path has n + 1 vertices, so
         // n - 1 markers are drawn.
         return svg(
             "<marker id='m' markerWidth='6' markerHeight='6'><circle cx='3' cy='3' "
             "r='3' opacity='0.5'/></marker><path fill='none' stroke='black' "
             "marker-mid='url(#m)' d='M0,0" +
             times(n,
                   [](int i) {
                       return " L" + coordinate(i % 1000) + "," + coordinate(noise(i, 3) * 760);
                   }) +
             "'/>");
     }},
    {"image",
     [](int n) {
         // Here n counts thousands of pixels: 1000 gives a side of 1000. The product is taken in
         // double because n * 1000 can exceed an int in the search. From n = 16778 the side is
         // held at 4096, so larger values make the same picture.
         const int side = std::max(1, static_cast<int>(std::sqrt(n * 1000.0)));
         return svg(
             "<image width='1024' height='768' preserveAspectRatio='none' "
             "href='data:image/png;base64," +
             pngBase64(std::min(side, 4096)) + "'/>");
     }},
    {"elements",
     [](int n) {
         return svg(times(n, [](int i) {
             return "<circle cx='" + std::to_string(i % 1000) + "' cy='" +
                    std::to_string(i * 7 % 760) + "' r='4' fill='#48c' stroke='black'/>";
         }));
     }},
    {"uses",
     [](int n) {
         return svg(
             "<defs><g id='s'><circle r='9' fill='#c84'/><rect width='9' height='9'/>"
             "</g></defs>" +
             times(n, [](int i) {
                 return "<use href='#s' x='" + std::to_string(i % 1000) + "' y='" +
                        std::to_string(i * 13 % 760) + "'/>";
             }));
     }},
    {"clips",
     [](int n) {
         // The clip is a tangle of 200 lines, fixed whatever n is; n is the number of full-size
         // rectangles drawn through it.
         return svg("<clipPath id='c'><path d='M0,0" +
                    times(200,
                          [](int i) {
                              return " L" + coordinate(noise(i, 1) * 1024) + "," +
                                     coordinate(noise(i, 2) * 768);
                          }) +
                    "'/></clipPath>" + times(n, [](int) {
                        return std::string("<rect width='1024' height='768' clip-path='url(#c)'/>");
                    }));
     }},
};

// A picture the profile refuses comes back as a cost with its fault set, which `accepted` turns
// down, so the search treats a refusal like an exceeded budget.
reel::svg::PictureCost counted(const std::string& bytes) {
    const reel::svg::ProfileResult profiled = reel::svg::profilePicture(bytes);
    if (!profiled.ok()) {
        reel::svg::PictureCost refused;
        refused.fault = profiled.message();
        return refused;
    }
    return reel::svg::pictureCost(*profiled.picture, kWidth, kHeight);
}

bool accepted(const reel::svg::PictureCost& cost) {
    return cost.fault.empty() && cost.totalSeconds() <= reel::limits::kPictureSeconds &&
           cost.drawBytes <= reel::limits::kPictureDrawBytes;
}

// The most of the feature a picture may hold: doubled, then halved back, while it is accepted.
int mostAccepted(const std::function<std::string(int)>& make) {
    // While doubling, `low` is the last count accepted, or 0 if even one is refused. Both phases
    // rely on cost growing with n.
    int low = 0, high = 1;
    while (high < (1 << 22) && accepted(counted(make(high)))) {
        low = high;
        high *= 2;
    }
    // Halving stops once the gap is 1 or about a 64th of `low`, since each trial builds and
    // profiles a whole picture. For a true limit of 100, doubling leaves 64 and 128, then 96 and
    // 100 are accepted and 112, 104, 102 and 101 refused, giving 100.
    while (high - low > std::max(1, low / 64)) {
        const int middle = low + (high - low) / 2;
        (accepted(counted(make(middle))) ? low : high) = middle;
    }
    return low;
}

void BM_PictureCost(benchmark::State& state, const std::function<std::string(int)>& make) {
    // The search runs before the timed loop, so its cost stays out of the result. If it returns 0,
    // one instance is still drawn, and the counter n shows the 0.
    const int n = mostAccepted(make);
    const std::string bytes = make(std::max(n, 1));
    const reel::svg::PictureCost cost = counted(bytes);
    reel::SvgParseResult parsed;
    for (auto _ : state) {
        // What a load and the first frame do: read the picture, parse it, draw it.
        parsed = reel::SvgDocument::parse(bytes);
        // After SkipWithError the loop has to be left by hand.
        if (!parsed.document) {
            state.SkipWithError(parsed.error.c_str());
            break;
        }
        cairo_surface_t* canvas = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(kHeight));
        cairo_t* cr = cairo_create(canvas);
        parsed.document->render(cr, kWidth, kHeight);
        cairo_destroy(cr);
        cairo_surface_destroy(canvas);
        // Frees the document inside the timed loop, so its teardown is part of the measured time.
        parsed = {};
    }
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024 below. It is a peak for the
    // whole process and cannot fall, so a benchmark run after a hungrier one repeats that one's
    // figure; filter to a single benchmark to get its own.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["n"] = n;
    state.counters["counted_s"] = cost.totalSeconds();
    // The time one drawing took over what was counted for it.
    state.counters["ratio"] =
        benchmark::Counter(cost.totalSeconds(), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
    state.counters["counted_mb"] = static_cast<double>(cost.drawBytes) / (1 << 20);
    state.counters["rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// Registers one benchmark per table entry as a side effect of initialising this constant. `make =
// make` copies the maker into the closure, as C++17 does not let a structured binding be captured
// by name. One iteration on the wall clock means each time is that of a single drawing.
const bool kRegistered = [] {
    for (const auto& [name, make] : kWorst) {
        benchmark::RegisterBenchmark(
            (std::string("PictureCost/") + name).c_str(),
            [make = make](benchmark::State& state) { BM_PictureCost(state, make); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
