#pragma once

// Frames composited by SDL's renderer (on the GPU where it has one): each raster of the picture
// cache is uploaded once as a texture (of its inked part) and drawn as a textured quad through
// its matrix and with its opacity, over the bars and the stage's background, clipped to the stage.
// Textures of rasters that have gone, or that no frame drew for a while, are let go (large ones
// at once).
//
// Only the rectangles in which a frame differs from the one before are drawn again, each
// scissored; a frame in which nothing differs draws nothing. Where the window's back buffer
// still holds the frame shown last when the next is drawn (drivers that copy on present, as
// software GL does), frames are redrawn there in place. Whether it does is seen, not assumed:
// the first frames, drawn whole, each leave a mark at the first pixel for the next to find, and
// after a resize or an expose again. Elsewhere frames are kept in a texture (the canvas), redrawn
// there, and the canvas is shown whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace reel {

class SdlCompositor {
  public:
    // Not owning `renderer`. Textures that can be made again (their rasters packed) and that
    // the last frame did not draw go at once, oldest first, while more than `unusedBytes` of
    // them wait: at a scene's arrival, the screen before it (layers of the output's size) would
    // otherwise stay two seconds beside it. Small pictures that come and go keep theirs.
    explicit SdlCompositor(SDL_Renderer* renderer, size_t unusedBytes = 8u << 20);
    ~SdlCompositor();
    SdlCompositor(const SdlCompositor&) = delete;
    SdlCompositor& operator=(const SdlCompositor&) = delete;

    // Draws `plan` into the renderer's target (not presented). False when the renderer cannot
    // (textures or geometry refused): the caller draws in software instead.
    bool draw(const FramePlan& plan, int width, int height);
    // Uploads `raster` as a texture now unless it has one, to be drawn by a later frame (a
    // movie's first frame, before it arrives): kept until a frame draws it, for a while at most.
    // False when the renderer refused it.
    bool upload(const RasterPtr& raster, PictureCache* cache);
    // Between ticks, an upload is begun only while this much time is left before the next: a
    // full-screen raster at 2048 x 1536 takes some 5 ms to unpack and upload on a software GPU.
    static constexpr double kUploadMarginMs = 8;
    // Uploads what loads offered (PictureCache::takeOffered), soonest offered first, each while
    // `timeLeft()` says there is time for one more; the rest waits for the next call. Returns how
    // many it uploaded.
    size_t uploadOffered(PictureCache& cache, const std::function<bool()>& timeLeft);
    // The rectangles the last draw() drew anew; empty when the frame was the one before.
    const std::vector<PixelBox>& drawn() const { return m_drawn; }
    // After the renderer lost its textures.
    void dropTextures();
    // The next frame is drawn whole (the window was exposed or resized).
    void redrawAll();
    // Whether the next frames are still finding out whether the back buffer is kept: they are
    // to be drawn even where nothing changed.
    bool settling() const { return m_back == BackBuffer::Unknown; }

    size_t textureBytes() const { return m_bytes; }
    // Whether rasters are uploaded premultiplied (a custom blend mode), or converted to
    // straight alpha for a renderer that takes only the standard one.
    bool premultiplied() const { return m_premultiplied; }

  private:
    struct Texture {
        std::weak_ptr<const Raster> raster;
        SDL_Texture* texture = nullptr;
        PixelBox box;  // the raster's pixels it holds
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        bool ahead = false;  // uploaded before any frame drew it
    };

    const Texture* textureOf(const RasterPtr& raster, PictureCache* cache);
    // The items of `plan` inside `rect`, over the bars and the stage's background there.
    bool drawIn(const FramePlan& plan, const PixelBox& rect, const std::vector<PixelBox>& reaches);
    bool drawItem(const DrawItem& item, PictureCache* cache);
    // The canvas of `width` x `height`, made when there is none of that size; null where the
    // renderer cannot draw into textures.
    SDL_Texture* canvas(int width, int height);
    // Whether the mark the last frame left is still there; true when that settles that the back
    // buffer is kept.
    bool checkMark();
    void leaveMark();
    void dropUnused();
    std::unordered_map<uint64_t, Texture>::iterator dropTexture(
        std::unordered_map<uint64_t, Texture>::iterator it);

    SDL_Renderer* m_renderer;
    size_t m_unusedBytes;
    std::unordered_map<uint64_t, Texture> m_textures;  // by Raster::serial
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
    bool m_premultiplied = true;
    bool m_blendChecked = false;
    enum class BackBuffer { Unknown, Kept, Lost };
    BackBuffer m_back = BackBuffer::Unknown;
    int m_keptSeen = 0;       // marks found where they were left
    uint32_t m_markLeft = 0;  // the word the last frame left at the first pixel; 0: none
    bool m_canvasFresh = false;
    SDL_Texture* m_canvas = nullptr;
    int m_canvasWidth = 0, m_canvasHeight = 0;
    bool m_canvasRefused = false;
    FrameDamage m_damage;
    std::vector<PixelBox> m_drawn;
    std::vector<std::weak_ptr<const Raster>> m_offered;  // not uploaded yet
};

}  // namespace reel
