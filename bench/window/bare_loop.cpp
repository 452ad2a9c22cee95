/*
 * Runs a small SDL program from its command line to its exit status: options are parsed first,
 * then the window, the renderer and an optional picture texture are made in that order, and a loop
 * clears, draws and presents frames. The caller's `make` decides the variant: null gives a window
 * that is only cleared, non-null makes a picture required. A run without a positive time ends the
 * process inside the loop after one frame, while a timed run that reaches its end leaves the loop
 * and tears everything down.
 */
#include "bare_loop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bare {

namespace {

// Call it straight after the SDL call that failed, since SDL_GetError reports the latest error;
// the 1 it returns serves as the exit status.
int fail(const char* name, const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", name, what, SDL_GetError());
    return 1;
}

// Drawn as kidney-app draws a picture: a textured quad through the geometry call.
void drawQuad(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const SDL_Color white{255, 255, 255, 255};
    // White vertices leave the texture's colours unchanged, and texture coordinates run from 0 to
    // 1 whatever its pixel size.
    const SDL_Vertex v[4] = {{{0, 0}, white, {0, 0}},
                             {{w, 0}, white, {1, 0}},
                             {{0, h}, white, {0, 1}},
                             {{w, h}, white, {1, 1}}};
    // Two triangles share the diagonal from top right (1) to bottom left (2): 0, 1, 2 covers the
    // upper left half and 1, 3, 2 the lower right.
    static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer, texture, v, 4, kQuad, 6);
}

}  // namespace

int run(int argc, char** argv, const char* name, MakeTexture make) {
    // A pass of its own before SDL starts, so help and version answer at any position and need no
    // display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--version") {
            std::printf("%s %s\n", name, REEL_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::printf("usage: %s [--windowed WxH] [--seconds S] [--opengl 1]%s\n", name,
                        make ? " --picture FILE.svg" : "");
            std::printf("%s\n\n", make ? "One SVG picture shown as the app shows it, the floor "
                                         "beneath any content."
                                       : "A bare SDL window that only clears itself.");
            std::printf("  --windowed WxH     a window of W x H pixels instead of full screen\n");
            std::printf("  --seconds S        stay S seconds, then end\n");
            std::printf("  --opengl 1         ask for an OpenGL window\n");
            if (make) {
                std::printf("  --picture FILE.svg the picture to show\n");
            }
            std::printf("  --help             print this help and exit\n");
            std::printf("  --version          print the version and exit\n");
            return 0;
        }
    }
    int width = 0, height = 0;
    double seconds = 0;
    bool opengl = false;
    const char* picture = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        // A size that does not parse fails this test, matches no later option and ends in the
        // usage error.
        if (a == "--windowed" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            continue;
        }
        if (a == "--opengl") {
            opengl = std::string(argv[i + 1]) == "1";
            continue;
        }
        if (a == "--seconds") {
            seconds = std::atof(argv[i + 1]);
            continue;
        }
        if (a == "--picture" && make) {
            picture = argv[i + 1];
            continue;
        }
        std::fprintf(stderr, "usage: %s [--windowed WxH] [--seconds S] [--opengl 1]%s\n", name,
                     make ? " --picture FILE.svg" : "");
        return 2;
    }
    if (make && !picture) {
        std::fprintf(stderr, "%s: no --picture given\n", name);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(name, "no video");
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (opengl ? SDL_WINDOW_OPENGL : 0);
    // Both stay 0 unless a size was given, and that selects the desktop's size.
    if (width > 0 && height > 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return fail(name, "no display mode");
        }
        width = mode.w;
        height = mode.h;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* window = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        return fail(name, "no window");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        return fail(name, "no renderer");
    }
    int outputWidth = width, outputHeight = height;
    // On a high-density display the output can have more pixels than the window has units: 800x600
    // at scale 2 gives 1600x1200.
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // As kidney-app: a renderer that composites takes the picture as a quad through the
    // geometry call; SDL's own software renderer (which kidney-app does not composite on, and
    // whose geometry call fails on a quad of the whole window) takes it as a copy.
    SDL_RendererInfo info;
    const bool composites =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    SDL_Texture* texture = make ? make(renderer, picture, outputWidth, outputHeight) : nullptr;
    if (make && !texture) {
        return 1;  // `make` said why
    }
    // The clock starts after the picture is made, so its rasterising does not shorten the run; 2.5
    // seconds adds 2500 ms.
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    do {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                // The current frame is still drawn, then the check after presenting ends the
                // process.
                seconds = 0;
            }
        }
        SDL_SetRenderDrawColor(renderer, 16, 20, 24, 255);
        SDL_RenderClear(renderer);
        if (texture && composites) {
            drawQuad(renderer, texture, outputWidth, outputHeight);
        } else if (texture) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        if (seconds <= 0) {
            std::_Exit(0);
        }
        // Integer division gives 41 ms, added to the time the frame itself took.
        SDL_Delay(1000 / 24);
    } while (seconds > 0 && SDL_GetTicks64() < end);
    // The texture goes first because destroying the renderer also frees its textures.
    if (texture) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace bare
