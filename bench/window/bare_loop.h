// The window loop that bare_window and picture_window share: what the display, SDL and its
// renderer cost a program that does little else, to hold kidney-app's start-up and memory
// against on the same display.
#pragma once

#include <SDL.h>

namespace bare {

// Makes what every frame draws from the picture in `file` once the renderer has started, at
// the renderer's output size; null, having said why in one line, when it cannot.
using MakeTexture = SDL_Texture* (*)(SDL_Renderer*, const char* file, int width, int height);

// Parses [--windowed WxH] [--seconds S] [--opengl 1], plus --picture FILE where `make` is given,
// opens the window, and shows frames: one, ended at once without tearing down, or 24 a second
// for S seconds. Returns the exit status.
int run(int argc, char** argv, const char* name, MakeTexture make);

}  // namespace bare
