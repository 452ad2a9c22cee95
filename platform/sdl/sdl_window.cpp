#include "platform/sdl/sdl_window.h"

#include <SDL.h>

namespace reel {

namespace {

// SDL_WINDOW_OPENGL when the renderer SDL starts first (the one the hint names, else the first
// of its list) is the desktop OpenGL one, which takes a window made with SDL's default OpenGL
// attributes as it is; the OpenGL ES ones ask for other attributes and make the window again
// whatever it was made with.
Uint32 firstRendererWindowFlags() {
    const char* name = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info;
    if ((!name || !*name) && SDL_GetRenderDriverInfo(0, &info) == 0) {
        name = info.name;
    }
    return name && SDL_strcasecmp(name, "opengl") == 0 ? SDL_WINDOW_OPENGL : 0;
}

}  // namespace

SdlWindow::~SdlWindow() {
    close();
}

void SdlWindow::close() {
    dropTexture();
    m_compositor.reset();
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

std::string SdlWindow::open(const WindowOptions& options) {
    m_windowed = options.width > 0 && options.height > 0;
    int width = 0, height = 0;
    if (!expectedSize(options, width, height)) {
        return SDL_GetError();
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_windowed) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        m_fullScreen = true;
    }
    // An OpenGL renderer started on a window made without OpenGL makes the window again, which
    // waits on the display once more (a third of a second of start-up on X11): the window is
    // made for the renderer SDL starts first, when that is OpenGL.
    const Uint32 forRenderer = firstRendererWindowFlags();
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags | forRenderer);
    if (!m_window && forRenderer) {
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!m_window) {
        return SDL_GetError();
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        return SDL_GetError();
    }
    SDL_RendererInfo info;
    bool accelerated = false;
    if (SDL_GetRendererInfo(m_renderer, &info) == 0) {
        m_rendererName = info.name;
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    refreshSize();
    // SDL's own software renderer composites no faster than the app's renderer draws: there
    // the frame is drawn in software and uploaded whole.
    const char* software = SDL_getenv("REEL_SOFTWARE_FRAMES");
    if (accelerated && !(software && *software == '1')) {
        m_compositor = std::make_unique<SdlCompositor>(m_renderer);
        return {};
    }
    if (!makeTexture()) {
        return SDL_GetError();
    }
    return {};
}

bool SdlWindow::expectedSize(const WindowOptions& options, int& width, int& height) {
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
        return true;
    }
    // The OpenGL renderers keep the back buffer of the size the window had when it was made,
    // so a full screen window is made at the full screen's size from the start.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        width = height = 0;
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

uint32_t SdlWindow::id() const {
    return m_window ? SDL_GetWindowID(m_window) : 0;
}

void SdlWindow::setFullScreen(bool fullScreen) {
    if (!m_window || m_windowed || fullScreen == m_fullScreen) {
        return;
    }
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        m_fullScreen = fullScreen;
        SDL_SetWindowBordered(m_window, fullScreen ? SDL_FALSE : SDL_TRUE);
    }
}

bool SdlWindow::refreshSize() {
    int oldWidth = m_outputWidth;
    int oldHeight = m_outputHeight;
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    if (SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight) != 0) {
        m_outputWidth = m_windowWidth;
        m_outputHeight = m_windowHeight;
    }
    if (m_outputWidth < 1 || m_outputHeight < 1) {
        m_outputWidth = m_outputHeight = 1;
    }
    return m_outputWidth != oldWidth || m_outputHeight != oldHeight;
}

void SdlWindow::windowToOutput(double wx, double wy, double& ox, double& oy) const {
    double sx = m_windowWidth > 0 ? static_cast<double>(m_outputWidth) / m_windowWidth : 1.0;
    double sy = m_windowHeight > 0 ? static_cast<double>(m_outputHeight) / m_windowHeight : 1.0;
    ox = wx * sx;
    oy = wy * sy;
}

bool SdlWindow::makeTexture(bool* made) {
    if (m_texture && m_textureWidth == m_outputWidth && m_textureHeight == m_outputHeight) {
        return true;
    }
    if (made) {
        *made = true;
    }
    if (m_texture) {
        SDL_DestroyTexture(m_texture);
    }
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  m_outputWidth, m_outputHeight);
    if (!m_texture) {
        m_textureWidth = m_textureHeight = 0;
        return false;
    }
    // Copied as it is: the frame is opaque, and the software renderer takes no custom blending.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_textureWidth = m_outputWidth;
    m_textureHeight = m_outputHeight;
    return true;
}

void SdlWindow::dropTexture() {
    if (m_texture) {
        SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
    }
    if (m_compositor) {
        m_compositor->dropTextures();
    }
}

bool SdlWindow::settling() const {
    return m_compositor && m_compositor->settling();
}

void SdlWindow::redrawAll() {
    if (m_compositor) {
        m_compositor->redrawAll();
    }
}

SdlWindow::Shown SdlWindow::present(const FramePlan& plan) {
    if (!m_renderer || !m_compositor) {
        return Shown::Refused;
    }
    if (!m_compositor->draw(plan, m_outputWidth, m_outputHeight)) {
        m_compositor.reset();
        return Shown::Refused;
    }
    if (m_compositor->drawn().empty()) {
        return Shown::Unchanged;
    }
    SDL_RenderPresent(m_renderer);
    return Shown::Anew;
}

void SdlWindow::uploadOffered(PictureCache& cache, const std::function<bool()>& timeLeft) {
    if (m_renderer && m_compositor) {
        m_compositor->uploadOffered(cache, timeLeft);
    } else {
        cache.takeOffered();
    }
}

bool SdlWindow::present(const uint32_t* pixels, int stride, const std::vector<PixelBox>& changed) {
    bool made = false;
    if (!m_renderer || !makeTexture(&made)) {
        return false;
    }
    const std::vector<PixelBox> whole{{0, 0, m_outputWidth, m_outputHeight}};
    for (const PixelBox& r : made ? whole : changed) {
        const SDL_Rect rect{r.left, r.top, r.width, r.height};
        const uint32_t* first = pixels + static_cast<size_t>(r.top) * (stride / 4) + r.left;
        if (SDL_UpdateTexture(m_texture, &rect, first, stride) != 0) {
            return false;
        }
    }
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    return true;
}

}  // namespace reel

namespace reel {

std::vector<uint32_t> SdlWindow::readPixels() const {
    std::vector<uint32_t> pixels(static_cast<size_t>(m_outputWidth) *
                                 static_cast<size_t>(m_outputHeight));
    if (!m_renderer ||
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             m_outputWidth * static_cast<int>(sizeof(uint32_t))) != 0) {
        pixels.clear();
    }
    return pixels;
}

}  // namespace reel
