#pragma once

// An image in memory: 32-bit words 0xAARRGGBB in native byte order, colour premultiplied by
// alpha (cairo's ARGB32). Frames the renderer draws are opaque, so a window presenter can upload
// them as they are (SDL_PIXELFORMAT_ARGB8888) with blending off.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace reel {

inline constexpr int kMaxImageSide = 8192;

// A colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class FrameBuffer {
  public:
    FrameBuffer() = default;
    // Transparent black. Invalid (valid() false) when a side is outside 1..kMaxImageSide or the
    // memory cannot be had.
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    FrameBuffer(FrameBuffer&& other) noexcept;
    FrameBuffer& operator=(FrameBuffer&& other) noexcept;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Reallocates unless the size is already `width` x `height`; false when invalid.
    bool resize(int width, int height);
    FrameBuffer copy() const;

    bool valid() const { return m_surface != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }  // bytes per row
    size_t bytes() const { return static_cast<size_t>(m_stride) * static_cast<size_t>(m_height); }

    // Row-major words, `stride` bytes apart. Call markDirty() after writing through words().
    const uint32_t* words() const;
    uint32_t* words();
    void markDirty();

    // The word at (x, y), premultiplied; 0 outside the image.
    uint32_t word(int x, int y) const;
    // The colour at (x, y) un-premultiplied; transparent outside the image.
    Rgba pixel(int x, int y) const;

    // Gives the pages of a large image back to the system: its pixels read as transparent black
    // until drawn again. False, and the pixels kept, for an image not on pages of its own.
    bool discardPixels();
    // Whether discardPixels() would give the pages back.
    bool discardable() const;

    // The pages of large images that went, kept (a few, up to 16 MiB) for the next ones, which
    // then take them zeroed instead of fresh from the system.
    static size_t keptPixelBytes();
    // Gives those pages back to the system (a window that is not shown makes no rasters soon),
    // or those kept for longer than `longer`: what no load took soon after is not held for one
    // that may never come.
    static void giveBackKeptPixels(std::chrono::steady_clock::duration longer = {});

    // Owned by this buffer; for drawing with cairo.
    cairo_surface_t* surface() const { return m_surface; }

  private:
    void release();
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};

// Writes `image` as a PNG. Empty on success, else one line naming the file and the fault.
std::string writePng(const FrameBuffer& image, const std::string& path);
// Reads a PNG into `image`. Empty on success, else one line naming the file and the fault.
std::string readPng(const std::string& path, FrameBuffer& image);

}  // namespace reel
