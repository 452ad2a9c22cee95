#include "runtime/render/frame_buffer.h"

#include <cairo.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define REEL_MAPPED_PIXELS 1
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace reel {

namespace {

#if REEL_MAPPED_PIXELS
// Images of a few pages or more (pictures rasterised at a large screen's scale, the frame
// itself) get pages of their own, given back to the system as soon as they go. From the C
// allocator they would come from whichever thread's arena made them (rasters are made on workers
// too), and freed, stay there as holes the next frame's pictures do not fit. On pages of their
// own their pixels can also be given back while a copy is held elsewhere (discardPixels: a
// window's texture, the packed pixels): most pictures are small.
constexpr size_t kMappedBytes = 32u << 10;

struct MappedPixels {
    void* data;
    size_t bytes;                                  // whole pages
    std::chrono::steady_clock::time_point kept{};  // when the pool took them
};

const cairo_user_data_key_t kMappedKey{};

size_t pageSize() {
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The pages of images that went, kept for the next images instead of going back to the system:
// a fresh page costs the kernel a fault (or, asked for at once, a share of one call) and a
// zeroing, a kept one only the zeroing. Bounded, in bytes and in count; what does not fit goes
// back at once. An image takes kept pages only where it fills at least half of them. Only large
// images' pages are kept: the small ones, many, would take the places.
class PixelPool {
  public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxCount = 16;
    static constexpr size_t kMinBytes = 256u << 10;

    // Pages for `bytes`, zeroed, with their length; null when none kept fits.
    MappedPixels take(size_t bytes, bool hugeAligned) {
        if (bytes < kMinBytes) {
            return {nullptr, 0};
        }
        std::lock_guard lock(m_mutex);
        size_t best = m_kept.size();
        for (size_t i = 0; i < m_kept.size(); ++i) {
            const MappedPixels& k = m_kept[i];
            const bool aligned = reinterpret_cast<uintptr_t>(k.data) % kHugeAlign == 0;
            if (k.bytes >= bytes && k.bytes <= 2 * bytes && aligned == hugeAligned &&
                (best == m_kept.size() || k.bytes < m_kept[best].bytes)) {
                best = i;
            }
        }
        if (best == m_kept.size()) {
            return {nullptr, 0};
        }
        MappedPixels got = m_kept[best];
        m_kept.erase(m_kept.begin() + static_cast<long>(best));
        m_bytes -= got.bytes;
        std::memset(got.data, 0, bytes);
        return got;
    }
    // Keeps `pixels`, or gives them back when the pool is full.
    void give(const MappedPixels& pixels) {
        if (pixels.bytes >= kMinBytes) {
            std::lock_guard lock(m_mutex);
            if (m_bytes + pixels.bytes <= kMaxBytes && m_kept.size() < kMaxCount) {
                m_kept.push_back(pixels);
                m_kept.back().kept = std::chrono::steady_clock::now();
                m_bytes += pixels.bytes;
                return;
            }
        }
        munmap(pixels.data, pixels.bytes);
    }
    size_t bytes() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    // Gives back the pages kept for longer than `longer`.
    void clear(std::chrono::steady_clock::duration longer = {}) {
        const auto before = std::chrono::steady_clock::now() - longer;
        std::vector<MappedPixels> stale;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_kept.begin(); it != m_kept.end();) {
                if (it->kept <= before) {
                    stale.push_back(*it);
                    m_bytes -= it->bytes;
                    it = m_kept.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const MappedPixels& k : stale) {
            munmap(k.data, k.bytes);
        }
    }

    static constexpr uintptr_t kHugeAlign = 2u << 20;

  private:
    std::mutex m_mutex;
    std::vector<MappedPixels> m_kept;
    size_t m_bytes = 0;
};

PixelPool& pixelPool() {
    static auto* pool = new PixelPool;  // never destroyed: images may go after exit begins
    return *pool;
}

void unmapPixels(void* mapped) {
    auto* m = static_cast<MappedPixels*>(mapped);
    pixelPool().give(*m);
    delete m;
}

// Images of a huge page or more go on huge pages where the system has them: a fresh image's
// pages are given to it as it is first drawn, and small pages cost the kernel a fault each (a
// 2048 x 1536 image: 3072 faults, several milliseconds, against a tenth of that for six huge
// pages). The pixels stay the same; only how the kernel maps them changes.
constexpr size_t kHugePage = 2u << 20;
#if defined(MAP_POPULATE)
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif

// `bytes` of zeroed pages, starting on a huge page's boundary when they fill one (kept ones
// where the pool has some that fit); null when there is no memory.
MappedPixels mapPixels(size_t bytes) {
    const size_t whole = (bytes + pageSize() - 1) / pageSize() * pageSize();
    if (MappedPixels kept = pixelPool().take(whole, bytes >= kHugePage); kept.data) {
        return kept;
    }
    if (bytes < kHugePage) {
        // Given all at once: a picture's raster is drawn over nearly all of its rows, and one
        // call costs the kernel a third less than a fault a page.
        void* data = mmap(nullptr, whole, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | kPopulate, -1, 0);
        return data == MAP_FAILED ? MappedPixels{nullptr, 0} : MappedPixels{data, whole};
    }
    // Mapped a huge page longer, then trimmed to the aligned part.
    const size_t length = bytes + kHugePage;
    void* mapped =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return {nullptr, 0};
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    const uintptr_t end = aligned + whole;
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (start + length > end) {
        munmap(reinterpret_cast<void*>(end), start + length - end);
    }
    void* data = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(data, bytes, MADV_HUGEPAGE);  // a system without them maps small pages, as before
#endif
    return {data, whole};
}

// An image surface on pages of its own (zeroed, as cairo's own are); null when that fails.
cairo_surface_t* mappedSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (stride <= 0 || bytes < kMappedBytes) {
        return nullptr;
    }
    const MappedPixels pixels = mapPixels(bytes);
    if (!pixels.data) {
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels.data), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapped = new MappedPixels{pixels};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kMappedKey, mapped, unmapPixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        unmapPixels(mapped);
        return nullptr;
    }
    return s;
}
size_t pooledBytes() {
    return pixelPool().bytes();
}
void clearPool(std::chrono::steady_clock::duration longer) {
    pixelPool().clear(longer);
}
#else
cairo_surface_t* mappedSurface(int, int) {
    return nullptr;
}
size_t pooledBytes() {
    return 0;
}
void clearPool(std::chrono::steady_clock::duration) {}
#endif

}  // namespace

size_t FrameBuffer::keptPixelBytes() {
    return pooledBytes();
}

void FrameBuffer::giveBackKeptPixels(std::chrono::steady_clock::duration longer) {
    clearPool(longer);
}

FrameBuffer::FrameBuffer(int width, int height) {
    resize(width, height);
}

FrameBuffer::~FrameBuffer() {
    release();
}

FrameBuffer::FrameBuffer(FrameBuffer&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_stride(std::exchange(other.m_stride, 0)) {}

FrameBuffer& FrameBuffer::operator=(FrameBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_surface = std::exchange(other.m_surface, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_stride = std::exchange(other.m_stride, 0);
    }
    return *this;
}

void FrameBuffer::release() {
    if (m_surface) {
        cairo_surface_destroy(m_surface);
    }
    m_surface = nullptr;
    m_width = m_height = m_stride = 0;
}

bool FrameBuffer::resize(int width, int height) {
    if (m_surface && width == m_width && height == m_height) {
        return true;
    }
    release();
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    cairo_surface_t* s = mappedSurface(width, height);
    if (!s) {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    m_surface = s;
    m_width = width;
    m_height = height;
    m_stride = cairo_image_surface_get_stride(s);
    return true;
}

bool FrameBuffer::discardPixels() {
#if REEL_MAPPED_PIXELS
    auto* mapped =
        m_surface ? static_cast<MappedPixels*>(cairo_surface_get_user_data(m_surface, &kMappedKey))
                  : nullptr;
    if (mapped) {
        cairo_surface_flush(m_surface);
    }
    if (mapped && madvise(mapped->data, mapped->bytes, MADV_DONTNEED) == 0) {
        markDirty();
        return true;
    }
#endif
    return false;
}

bool FrameBuffer::discardable() const {
#if REEL_MAPPED_PIXELS
    return m_surface && cairo_surface_get_user_data(m_surface, &kMappedKey) != nullptr;
#else
    return false;
#endif
}

FrameBuffer FrameBuffer::copy() const {
    FrameBuffer out;
    if (m_surface && out.resize(m_width, m_height)) {
        std::memcpy(out.words(), words(), bytes());
        out.markDirty();
    }
    return out;
}

const uint32_t* FrameBuffer::words() const {
    if (!m_surface) {
        return nullptr;
    }
    cairo_surface_flush(m_surface);
    // cairo keeps rows 4-byte aligned, so the data may be read as words.
    return static_cast<const uint32_t*>(
        static_cast<const void*>(cairo_image_surface_get_data(m_surface)));
}

uint32_t* FrameBuffer::words() {
    return const_cast<uint32_t*>(static_cast<const FrameBuffer*>(this)->words());
}

void FrameBuffer::markDirty() {
    if (m_surface) {
        cairo_surface_mark_dirty(m_surface);
    }
}

uint32_t FrameBuffer::word(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    return words()[static_cast<size_t>(y) * static_cast<size_t>(m_stride / 4) +
                   static_cast<size_t>(x)];
}

Rgba FrameBuffer::pixel(int x, int y) const {
    uint32_t w = word(x, y);
    unsigned a = w >> 24;
    if (a == 0) {
        return {};
    }
    auto channel = [a](unsigned premultiplied) {
        unsigned v = (premultiplied * 255 + a / 2) / a;
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    return {channel((w >> 16) & 0xFF), channel((w >> 8) & 0xFF), channel(w & 0xFF),
            static_cast<uint8_t>(a)};
}

std::string writePng(const FrameBuffer& image, const std::string& path) {
    if (!image.valid()) {
        return path + ": no image to write";
    }
    cairo_surface_flush(image.surface());
    cairo_status_t status = cairo_surface_write_to_png(image.surface(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        return path + ": cannot write the PNG (" + cairo_status_to_string(status) + ")";
    }
    return {};
}

std::string readPng(const std::string& path, FrameBuffer& image) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(png);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return path + ": cannot read the PNG (" + cairo_status_to_string(status) + ")";
    }
    int width = cairo_image_surface_get_width(png);
    int height = cairo_image_surface_get_height(png);
    if (!image.resize(width, height)) {
        cairo_surface_destroy(png);
        return path + ": the PNG's size " + std::to_string(width) + " x " + std::to_string(height) +
               " is out of range";
    }
    // Whatever format the PNG decoded to, paint it into our ARGB32 buffer.
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    return {};
}

}  // namespace reel
