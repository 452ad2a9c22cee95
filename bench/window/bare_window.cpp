// A bare SDL window: what the display, SDL and its renderer cost a program that does nothing
// else, to hold kidney-app's start-up and memory against on the same display.
//
//   bare_window [--windowed WxH] [--seconds S] [--opengl 1]
//
// Opens a window the plain way (full screen at the desktop's size, or a window of W x H, SDL's
// first renderer), clears it and shows it. Without --seconds it ends right after that first
// frame, tearing nothing down, as app_first_frame does; with it, it shows a cleared frame 24
// times a second for S seconds (for memory). With --opengl 1 the window is made for OpenGL from
// the start, as kidney-app makes it where SDL's first renderer is OpenGL; made the plain way,
// SDL makes it again when that renderer starts (on X11, a second wait for the display).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    double seconds = 0;
    bool opengl = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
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
        std::fprintf(stderr, "usage: bare_window [--windowed WxH] [--seconds S] [--opengl 1]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail("no video");
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (opengl ? SDL_WINDOW_OPENGL : 0);
    if (width > 0 && height > 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return fail("no display mode");
        }
        width = mode.w;
        height = mode.h;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        return fail("no window");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        return fail("no renderer");
    }
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    do {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                seconds = 0;
            }
        }
        SDL_SetRenderDrawColor(renderer, 16, 20, 24, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (seconds <= 0) {
            std::_Exit(0);
        }
        if (seconds > 0) {
            SDL_Delay(1000 / 24);
        }
    } while (seconds > 0 && SDL_GetTicks64() < end);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
