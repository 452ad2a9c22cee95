#pragma once

// Frames composited by the browser on the page's canvas (platform/web/library_compositor.js):
// each raster of the picture cache is handed to the page once, as a WebGL texture (or, where
// the page has no WebGL, a canvas of its own for canvas 2D's drawImage), and every frame is
// drawn as those rasters' quads through their matrices and with their opacity, over the bars and
// the stage's background, clipped to the stage: the window's GPU compositor, in the page. Where
// the page can do neither, or refuses a raster, the frame drawn in software is put on the canvas
// instead. Textures of rasters that have gone, or that no frame drew for a while, are let go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/render/renderer.h"

namespace reel {

// How the page puts frames on its canvas.
enum class WebComposite {
    None = 0,      // nothing: no canvas yet, or its context is lost
    WebGl = 1,     // textured quads in WebGL
    Canvas2d = 2,  // drawImage of per-raster canvases in canvas 2D
    Pixels = 3,    // frames drawn in software, put on the canvas as they are
};

class WebCompositor {
  public:
    // `unusedBytes`: textures that no frame drew for a moment are let go, oldest first, while
    // more than this many bytes of them wait (the screen before a scene's arrival).
    explicit WebCompositor(size_t unusedBytes = 8u << 20);
    ~WebCompositor();
    WebCompositor(const WebCompositor&) = delete;
    WebCompositor& operator=(const WebCompositor&) = delete;

    // Asks the page for a context of `wanted` kind on its canvas, falling back to the next kind
    // where there is none; the kind had.
    WebComposite start(WebComposite wanted);
    WebComposite kind() const { return m_kind; }
    // Whether frames can be composited in the page now (not only put on it as pixels).
    bool composites() const;

    // Draws `plan` on the canvas, sized `width` x `height`. False when the page cannot (a
    // context lost, a raster refused): the caller puts a frame drawn in software instead.
    bool draw(const FramePlan& plan, int width, int height);
    // Puts the pixels `box` of a `width` x `height` frame of premultiplied ARGB words (opaque,
    // `stride` bytes a row) on the canvas; the rest of the canvas keeps the frame put before.
    bool put(const uint32_t* words, int stride, int width, int height, const PixelBox& box);

    // Hands `raster` to the page now, ahead of the frame that shows it (a load's first-frame
    // pictures), so that frame uploads nothing.
    void upload(const RasterPtr& raster);

    size_t textureBytes() const { return m_bytes; }
    size_t textureCount() const { return m_textures.size(); }

  private:
    struct Texture {
        std::weak_ptr<const Raster> raster;
        PixelBox box;  // the raster's pixels it holds
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        bool ahead = false;  // uploaded ahead of its frame and not drawn yet
    };
    using Textures = std::unordered_map<uint64_t, Texture>;

    // The texture of `raster`, uploaded first where the page has none (`ahead`: for a frame
    // to come). Null when refused.
    const Texture* textureOf(const RasterPtr& raster, bool ahead = false);
    void dropUnused();
    Textures::iterator dropTexture(Textures::iterator it);
    // After the page lost its context (and made a new one): nothing it held is there.
    void forgetTextures();
    // Whether the page still has the textures it was given.
    bool contextKept();

    WebComposite m_kind = WebComposite::None;
    size_t m_unusedBytes;
    Textures m_textures;  // by Raster::serial
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
    int m_generation = 0;          // of the page's context, as last seen
    std::vector<uint32_t> m_rows;  // a raster's box or a frame's rows as the page takes them
};

}  // namespace reel
