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

#include "bare_loop.h"

int main(int argc, char** argv) {
    return bare::run(argc, argv, "bare_window", nullptr);
}
