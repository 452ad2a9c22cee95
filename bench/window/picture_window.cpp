// bare_window showing one picture: the SVG in FILE rasterised once at the window's size with
// the SVG library, uploaded as one texture whose pixels are then let go, and drawn every frame
// as a textured quad (a copy on SDL's software renderer, as kidney-app there). What a program that
// shows a single picture as kidney-app does holds: the floor beneath kidney-app's memory and
// start-up on a display, below which no content can go.
//
//   picture_window --picture FILE.svg [--windowed WxH] [--seconds S] [--opengl 1]

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>

#include "bare_loop.h"

namespace {

SDL_Texture* pictureTexture(SDL_Renderer* renderer, const char* file, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file, &error);
    if (!handle) {
        std::fprintf(stderr, "picture_window: %s: %s\n", file,
                     error ? error->message : "unreadable");
        g_clear_error(&error);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    g_object_unref(handle);
    cairo_surface_flush(surface);
    SDL_Texture* texture = drawn ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STATIC, width, height)
                                 : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface),
                          cairo_image_surface_get_stride(surface));
    } else {
        std::fprintf(stderr, "picture_window: %s: %s\n", file,
                     drawn ? SDL_GetError() : "the SVG library could not draw it");
    }
    cairo_surface_destroy(surface);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    return bare::run(argc, argv, "picture_window", pictureTexture);
}
