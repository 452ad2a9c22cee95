#pragma once

// The window, its renderer and the streaming texture each frame is uploaded into. The frame is
// premultiplied ARGB32 (cairo's layout), fully opaque where the stage and its bars are drawn,
// and is copied without blending, so every SDL renderer (the software one included) takes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_compositor.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace reel {

struct WindowOptions {
    // 0 x 0: full screen at the desktop mode's size. Otherwise a resizable window of this size
    // that stays a window whatever the app asks (for development and tests).
    int width = 0;
    int height = 0;
    std::string title = "Nyrerne";
};

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem. Empty on success, else SDL's reason.
    std::string open(const WindowOptions& options);
    // The size open() makes the window with (the desktop's for full screen), which its output
    // has too where the display does not scale windows. False, with SDL's reason, when the
    // desktop's size cannot be told.
    static bool expectedSize(const WindowOptions& options, int& width, int& height);
    void close();
    bool isOpen() const { return m_window != nullptr; }
    bool windowed() const { return m_windowed; }
    uint32_t id() const;
    const char* rendererName() const { return m_rendererName; }

    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return m_fullScreen; }

    // Re-reads the sizes after the window changed; returns true when the output size changed.
    bool refreshSize();
    // The size in pixels of what is drawn (larger than the window's own size on a screen of
    // high pixel density).
    int outputWidth() const { return m_outputWidth; }
    int outputHeight() const { return m_outputHeight; }
    // From the window's coordinates (mouse events) to output pixels.
    void windowToOutput(double wx, double wy, double& ox, double& oy) const;

    // Whether frames are composited by the window's renderer (an accelerated one) rather than
    // drawn in software and uploaded whole.
    bool composites() const { return m_compositor != nullptr; }
    // Composites `plan` and shows it where it differs from the frame shown before (nothing is
    // shown when it does not); Refused (and compositing off from then on) when the renderer
    // refuses, so that the caller draws the frame in software.
    enum class Shown { Refused, Unchanged, Anew };
    Shown present(const FramePlan& plan);
    // Where the window composites, uploads what loads offered for frames to come while
    // `timeLeft()` (see SdlCompositor::uploadOffered); else lets the offered go.
    void uploadOffered(PictureCache& cache, const std::function<bool()>& timeLeft);
    // Uploads the rectangles `changed` of a frame of the output size (stride in bytes) and
    // shows it; the rest is what the frames before uploaded. The whole frame when the window's
    // texture is new.
    bool present(const uint32_t* pixels, int stride, const std::vector<PixelBox>& changed);
    // After the renderer lost its textures: the next frame makes a new one.
    void dropTexture();
    // The next frame is composited whole (the window was exposed or resized).
    void redrawAll();
    // Whether frames are to be composited even where nothing changed (see SdlCompositor).
    bool settling() const;
    // What the window shows now, as 0xAARRGGBB words of the output size; empty on failure.
    std::vector<uint32_t> readPixels() const;

  private:
    // The frame's texture at the output's size; `made` is set when it is new.
    bool makeTexture(bool* made = nullptr);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::unique_ptr<SdlCompositor> m_compositor;
    const char* m_rendererName = "";
    bool m_windowed = false;
    bool m_fullScreen = false;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};

}  // namespace reel
