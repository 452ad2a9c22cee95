#include "runtime/render/picture_cache.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "runtime/display/display_object.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/load/worker_pool.h"
#include "runtime/render/color_pixels.h"
#include "runtime/render/raster_ahead.h"

namespace reel {

namespace {

constexpr double kStepsPerDoubling = 8;
constexpr double kMinScale = 1.0 / 256;
constexpr double kMaxScale = 256;

// The scale (sx, sy) brought down, keeping its proportions, until a raster of `bounds` fits
// in `maxPixels` pixels and kMaxImageSide a side.
RasterKey fitKey(uint64_t document, const Rect& bounds, double sx, double sy, size_t maxPixels) {
    double f = 1;
    double pixels = bounds.width * sx * bounds.height * sy;
    if (pixels > static_cast<double>(maxPixels)) {
        f = std::sqrt(static_cast<double>(maxPixels) / pixels);
    }
    f = std::min({f, kMaxImageSide / (bounds.width * sx), kMaxImageSide / (bounds.height * sy)});
    return {document, bounds.width, bounds.height, sx * f, sy * f};
}

std::atomic<uint64_t> g_nextSerial{1};

// Rasters offered for a window to upload (see offer) that wait at most.
constexpr size_t kMaxOffered = 512;

// Pixels are kept packed where that takes at most this share of them (1 / kPackedShare).
constexpr size_t kPackedShare = 4;

// Packed rasters that no frame has drawn for this many frames (two seconds) give back their
// pixels, which then come back unpacked if they are shown again: those made for a screen that
// did not show (the title's, made while the display opens, when the app opens into a scene), or
// read again for a tint, or made ahead for a frame that never came. Looked for every
// kSweepFrames frames.
constexpr uint64_t kUnusedFrames = 48;
constexpr uint64_t kSweepFrames = 24;

// Whether a picture worker's job runs apart from the frame that submits it: on threads, or in
// the browser in the page's idle slices where it lends them (see WorkerPool::lendIdleTime), not
// at once on the thread that submits it, where work ahead would all be one frame's.
bool workersApart() {
#if defined(__EMSCRIPTEN__)
    return WorkerPool::idleTimeLent();
#else
    return true;
#endif
}

bool allOpaque(const FrameBuffer& image) {
    const uint32_t* row = image.words();
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    for (int y = 0; y < image.height(); ++y, row += rowWords) {
        // A row's words and-ed together, which the compiler does several at a time: a full
        // stage's backdrop is read in well under half the time of a test per pixel.
        uint32_t all = ~0u;
        for (int x = 0; x < image.width(); ++x) {
            all &= row[x];
        }
        if ((all >> 24) != 0xFF) {
            return false;
        }
    }
    return true;
}

// Whether a row's words [from, to) are all zero.
bool blank(const uint32_t* row, int from, int to) {
    return std::all_of(row + from, row + to, [](uint32_t w) { return w == 0; });
}

int rasterSide(double extent) {
    return std::clamp(static_cast<int>(std::ceil(extent - 1e-6)), 1, kMaxImageSide);
}

}  // namespace

PixelBox inkedBox(const FrameBuffer& image) {
    const uint32_t* words = image.words();
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    const int w = image.width(), h = image.height();
    auto row = [&](int y) { return words + static_cast<size_t>(y) * rowWords; };
    int top = 0, bottom = h;
    while (top < h && blank(row(top), 0, w)) {
        ++top;
    }
    if (top == h) {
        return {};
    }
    while (blank(row(bottom - 1), 0, w)) {
        --bottom;
    }
    // Columns only need looking at outside the extent found so far.
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* r = row(y);
        int x = 0;
        while (x < left && r[x] == 0) {
            ++x;
        }
        left = std::min(left, x);
        int end = w;
        while (end > right && r[end - 1] == 0) {
            --end;
        }
        right = std::max(right, end);
    }
    return {left, top, std::max(0, right - left), bottom - top};
}

double quantiseScale(double scale) {
    if (!(scale > kMinScale)) {
        return kMinScale;
    }
    if (scale >= kMaxScale) {
        return kMaxScale;
    }
    // A tiny allowance so that an exact step (1, 0.5, 2) is not pushed to the next one up.
    return std::exp2(std::ceil(std::log2(scale) * kStepsPerDoubling - 1e-6) / kStepsPerDoubling);
}

PictureCache::PictureCache(PictureCacheLimits limits)
    : m_limits(limits),
      m_rasters(limits.rasterBytes),
      m_residentRasters(limits.residentBytes),
      m_tinted(limits.tintedBytes),
      m_turned(limits.turnedBytes),
      m_masks(limits.maskBytes) {
    m_link->m_cache = this;
}

PictureCache::~PictureCache() {
    {
        std::unique_lock lock(m_link->m_mutex);
        m_link->m_cache = nullptr;
    }
    ++m_residentAhead;
    waitForResident();
}

SvgDocumentPtr PictureCache::document(const Picture& picture) {
    std::lock_guard lock(m_mutex);
    return documentLocked(picture.movie(), picture.symbol().asset);
}

void PictureCache::setResident(const std::shared_ptr<const LoadedMovie>& movie, int frameOnView) {
    m_residentFrame = frameOnView;
    {
        std::lock_guard lock(m_mutex);
        if (m_resident.lock() == movie) {
            return;
        }
        m_resident = movie;
    }
    residentAhead();
}

void PictureCache::setOutputScale(double scale) {
    if (scale == m_outputScale) {
        return;
    }
    m_outputScale = scale;
    const double pixels = std::clamp(scale * scale, 1.0, 16.0);
    {
        std::lock_guard lock(m_mutex);
        m_residentRasters.setBudget(
            static_cast<size_t>(static_cast<double>(m_limits.residentBytes) * pixels));
    }
    residentAhead();
}

void PictureCache::residentAhead() {
    const uint64_t start = ++m_residentAhead;
    std::shared_ptr<const LoadedMovie> movie;
    {
        std::lock_guard lock(m_mutex);
        movie = m_resident.lock();
        std::erase_if(m_residentJobs, [](const std::future<void>& job) {
            return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }
    const double scale = m_outputScale;
    if (!workersApart() || !m_residentAheadOn || !movie || !(scale > 0)) {
        return;
    }
    submitResident(movie, 0, start, scale, m_residentFrame.load());
}

void PictureCache::submitResident(std::weak_ptr<const LoadedMovie> weak, size_t from,
                                  uint64_t start, double scale, int onView) {
    WorkerPool& pool = WorkerPool::pictures();
    // The job holds the movie weakly: were it to hold the movie's last reference, the movie
    // would go where the job is let go, which may be under the cache's lock.
    std::future<void> job = pool.submit([this, &pool, weak, from, start, scale, onView] {
        const std::shared_ptr<const LoadedMovie> resident = weak.lock();
        if (!resident) {
            return;
        }
        const std::vector<PictureAhead> pictures = everyPicture(resident, onView);
        for (size_t i = from; i < pictures.size(); ++i) {
            if (m_residentAhead != start || pool.stopping()) {
                return;  // another movie or scale now, or the process ends
            }
            // The shell's screens are wanted later than what the frames on view will show
            // next: other work asked of the worker goes first, and this goes on after it.
            if (i > from && (pool.othersWaiting() || WorkerPool::timeUp())) {
                submitResident(weak, i, start, scale, onView);
                return;
            }
            rasterisePictures({pictures[i]}, *this, scale);
        }
    });
    std::lock_guard lock(m_mutex);
    m_residentJobs.push_back(std::move(job));
}

void PictureCache::waitForResident() {
    // A job may hand the rest of its pictures to a new one: wait until none is left.
    while (true) {
        std::vector<std::future<void>> jobs;
        {
            std::lock_guard lock(m_mutex);
            jobs.swap(m_residentJobs);
        }
        if (jobs.empty()) {
            return;
        }
        for (std::future<void>& job : jobs) {
            job.wait();
        }
    }
}

SvgDocumentPtr PictureCache::documentLocked(const std::shared_ptr<const LoadedMovie>& movie,
                                            const std::string& asset) {
    if (!movie || !movie->def) {
        return nullptr;
    }
    auto prepared = movie->pictures.find(asset);
    if (prepared != movie->pictures.end() && prepared->second) {
        return prepared->second;
    }
    // A movie that did not go through prepareMovie (one built in code): parse here, once.
    auto it = m_parsed.find(movie.get());
    if (it != m_parsed.end() && it->second.movie.lock() != movie) {
        m_parsed.erase(it);  // a movie gone, and a new one at its address
        it = m_parsed.end();
    }
    if (it == m_parsed.end()) {
        std::erase_if(m_parsed, [](const auto& entry) { return entry.second.movie.expired(); });
        it = m_parsed.emplace(movie.get(), ParsedMovie{movie, {}}).first;
    }
    auto& documents = it->second.documents;
    auto found = documents.find(asset);
    if (found != documents.end()) {
        return found->second;
    }
    SvgDocumentPtr doc;
    auto bytes = movie->def->assets.find(asset);
    if (bytes != movie->def->assets.end() && bytes->second) {
        doc = SvgDocument::parse(*bytes->second).document;
        ++m_stats.parsed;
    }
    if (!doc) {
        ++m_stats.failed;
    }
    documents.emplace(asset, doc);
    return doc;
}

RasterPtr rasterOfPixels(FrameBuffer image) {
    auto raster = std::make_shared<Raster>();
    raster->serial = g_nextSerial++;
    raster->key.width = image.width();
    raster->key.height = image.height();
    raster->key.scaleX = raster->key.scaleY = 1;
    raster->opaque = image.valid() && allOpaque(image);
    raster->inked = inkedBox(image);
    raster->image = std::move(image);
    return raster;
}

Raster PictureCache::makeRaster(const SvgDocumentPtr& doc, const RasterKey& key, bool& failed,
                                Packing packing) {
    Raster raster;
    raster.key = key;
    raster.source = doc;
    raster.serial = g_nextSerial++;
    if (!raster.image.resize(rasterSide(key.width * key.scaleX),
                             rasterSide(key.height * key.scaleY))) {
        return raster;
    }
    failed = !drawRaster(*doc, key, raster.image.surface());
    raster.opaque = allOpaque(raster.image);
    raster.inked = inkedBox(raster.image);
    if (packing != Packing::None && raster.image.discardable()) {
        // Packing pays only where it is much smaller: else the SVG is drawn again.
        raster.packed = PackedPixels::pack(raster.image, raster.image.bytes() / kPackedShare);
        if (packing == Packing::PackedOnly && !raster.packed.empty() &&
            raster.image.discardPixels()) {
            raster.discarded.on = true;
        }
    }
    return raster;
}

bool PictureCache::drawRaster(const SvgDocument& doc, const RasterKey& key,
                              cairo_surface_t* image) {
    // Drawn into the bounds, then stretched: the SVG keeps its proportions within the bounds
    // whatever the object's scale does to them.
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, key.scaleX, key.scaleY);
    const bool drawn = doc.render(cr, key.width, key.height).empty();
    cairo_destroy(cr);
    return drawn;
}

bool PictureCache::onDrawingThread() const {
    return m_drawing.load() == std::this_thread::get_id();
}

bool PictureCache::madeAhead() const {
    const std::thread::id drawing = m_drawing;
    return drawing != std::thread::id{} && drawing != std::this_thread::get_id();
}

bool PictureCache::discardPixels(const RasterPtr& raster) {
    if (!raster || raster->discarded.on) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    // A packed raster comes back unpacked; else only one made from its SVG here, and still
    // cached for it, is made again the same.
    const bool cached =
        m_residentRasters.find(raster->key) == raster || m_rasters.find(raster->key) == raster;
    if (raster->packed.empty() && (!cached || raster->source.expired())) {
        return false;
    }
    // The buffer itself stays as it is: only the pages it points to go. Once discarded, its
    // pixels are read and written again only under this lock (restoreLocked).
    if (!const_cast<FrameBuffer&>(raster->image).discardPixels()) {
        return false;
    }
    raster->discarded.on = true;
    return true;
}

void PictureCache::restorePixels(const RasterPtr& raster) {
    if (raster && raster->discarded.on) {
        std::lock_guard lock(m_mutex);
        restoreLocked(*raster);
    }
}

void PictureCache::restoreLocked(const Raster& raster) {
    if (!raster.discarded.on) {
        return;
    }
    // The buffer itself stays as it is: only the pages it points to are written.
    const bool unpacked = raster.packed.unpack(const_cast<FrameBuffer&>(raster.image));
    SvgDocumentPtr doc = unpacked ? nullptr : raster.source.lock();
    if (doc) {
        drawRaster(*doc, raster.key, raster.image.surface());
        ++m_stats.rasterised;
        m_stats.rasterisedDrawing += onDrawingThread();
    }
    raster.discarded.on = false;
}

RasterPtr PictureCache::raster(const Picture& picture, double scaleX, double scaleY) {
    return raster(picture.movie(), picture.symbol(), scaleX, scaleY);
}

RasterPtr PictureCache::raster(const std::shared_ptr<const LoadedMovie>& movie,
                               const Symbol& symbol, double scaleX, double scaleY) {
    const Rect& bounds = symbol.bounds;
    if (!(bounds.width > 0 && bounds.height > 0 && scaleX > 0 && scaleY > 0)) {
        return nullptr;
    }
    std::unique_lock lock(m_mutex);
    SvgDocumentPtr doc = documentLocked(movie, symbol.asset);
    if (!doc || !doc->decoded()) {
        return nullptr;  // in the browser, made once the picture is decoded, never blank before
    }
    RasterKey key = fitKey(doc->id(), bounds, scaleX, scaleY, m_limits.maxRasterPixels);
    const bool resident = movie == m_resident.lock();
    LruCache<RasterKey, Raster>& rasters = resident ? m_residentRasters : m_rasters;
    while (true) {
        if (RasterPtr hit = rasters.find(key)) {
            return hit;
        }
        if (RasterPtr before = resident ? m_rasters.find(key) : nullptr) {
            // Made before its movie became the resident one: moved over.
            m_rasters.erase(key);
            rasters.insert(key, before, before->image.bytes(), doc);
            return before;
        }
        // Another thread is making it: a worker waits for it rather than making it twice,
        // but the thread that draws never waits on a worker (which may be starved of time).
        if (!m_making.count(key) || !WorkerPool::inBackground()) {
            break;
        }
        m_made.wait(lock);
    }
    const bool mine = m_making.insert(key).second;
    lock.unlock();
    bool failed = false;
    // The resident movie's pictures made ahead, off the thread that draws (most of them off
    // screen most of the time), keep only their packed pixels until they are shown. Those made
    // before the first frame are for that frame.
    const Packing packing = !m_packing                ? Packing::None
                            : resident && madeAhead() ? Packing::PackedOnly
                                                      : Packing::Packed;
    std::shared_ptr<const Raster> made;
    try {
        made = std::make_shared<const Raster>(makeRaster(doc, key, failed, packing));
    } catch (...) {
        lock.lock();
        if (mine) {
            m_making.erase(key);
            m_made.notify_all();
        }
        throw;
    }
    lock.lock();
    if (mine) {
        m_making.erase(key);
        m_made.notify_all();
    }
    if (RasterPtr first = rasters.find(key)) {
        return first;  // made at the same time elsewhere: one copy is kept
    }
    if (failed) {
        ++m_stats.failed;
    }
    if (!made->image.valid()) {
        return nullptr;
    }
    ++m_stats.rasterised;
    m_stats.rasterisedDrawing += onDrawingThread();
    rasters.insert(key, made, made->image.bytes(), doc);
    return made;
}

RasterPtr PictureCache::find(const Picture& picture, double scaleX, double scaleY) {
    const Rect& bounds = picture.symbol().bounds;
    if (!(bounds.width > 0 && bounds.height > 0 && scaleX > 0 && scaleY > 0)) {
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    SvgDocumentPtr doc = documentLocked(picture.movie(), picture.symbol().asset);
    if (!doc) {
        return nullptr;
    }
    const RasterKey key = fitKey(doc->id(), bounds, scaleX, scaleY, m_limits.maxRasterPixels);
    if (RasterPtr hit = m_residentRasters.find(key)) {
        return hit;
    }
    return m_rasters.find(key);
}

void PictureCache::offer(const std::vector<RasterPtr>& rasters) {
    {
        std::lock_guard lock(m_mutex);
        // Where nothing takes them (headless), only the newest few wait.
        std::erase_if(m_offered, [](const auto& weak) { return weak.expired(); });
        for (const RasterPtr& raster : rasters) {
            if (raster) {
                m_offered.push_back(raster);
            }
        }
        if (m_offered.size() > kMaxOffered) {
            m_offered.erase(m_offered.begin(),
                            m_offered.end() - static_cast<std::ptrdiff_t>(kMaxOffered));
        }
    }
    if (m_offeredObserver && !rasters.empty()) {
        m_offeredObserver();
    }
}

std::vector<RasterPtr> PictureCache::takeOffered() {
    std::vector<std::weak_ptr<const Raster>> offered;
    {
        std::lock_guard lock(m_mutex);
        offered.swap(m_offered);
    }
    std::vector<RasterPtr> live;
    for (const std::weak_ptr<const Raster>& weak : offered) {
        if (RasterPtr raster = weak.lock()) {
            live.push_back(std::move(raster));
        }
    }
    return live;
}

RasterPtr PictureCache::tinted(const RasterPtr& base, const ColorTransform& ct) {
    if (!base || ct.isIdentity()) {
        return base;
    }
    std::lock_guard lock(m_mutex);
    TintKey key{base->key,
                {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
                 ct.redOffset, ct.greenOffset, ct.blueOffset, ct.alphaOffset}};
    if (RasterPtr hit = m_tinted.find(key)) {
        return hit;
    }
    restoreLocked(*base);
    auto made = std::make_shared<Raster>();
    made->key = base->key;
    made->source = base->source;
    made->serial = g_nextSerial++;
    made->image = base->image.copy();
    if (!made->image.valid()) {
        return nullptr;
    }
    applyColorTransform(made->image, ct);
    made->opaque = allOpaque(made->image);
    made->inked = inkedBox(made->image);
    if (m_packing && made->image.discardable()) {
        // Packed, it can be given back too: it comes back unpacked (it is not made from an SVG).
        made->packed = PackedPixels::pack(made->image, made->image.bytes() / kPackedShare);
        if (!made->packed.empty() && madeAhead() && made->image.discardPixels()) {
            made->discarded.on = true;
        }
    }
    ++m_stats.tinted;
    m_tinted.insert(key, made, made->image.bytes(), base->source);
    return made;
}

TurnedRasterPtr PictureCache::turned(const RasterPtr& source, const TurnKey& key, bool make) {
    if (!source) {
        return nullptr;
    }
    // Resampled outside the lock (a worker may be making it while a frame draws), from a copy
    // of the source's pixels taken under it: only there are they sure to be in place.
    FrameBuffer pixels;
    {
        std::lock_guard lock(m_mutex);
        if (TurnedRasterPtr hit = m_turned.find(key)) {
            return hit;
        }
        if (!make) {
            return nullptr;
        }
        restoreLocked(*source);
        pixels = source->image.copy();
    }
    if (!pixels.valid()) {
        return nullptr;
    }
    // The output rectangle the turned raster covers, from the phase's origin.
    const Matrix m{key.a, key.b, key.c, key.d, key.phaseX / 8.0, key.phaseY / 8.0};
    const Rect area = m.map(
        Rect{0, 0, static_cast<double>(pixels.width()), static_cast<double>(pixels.height())});
    auto made = std::make_shared<TurnedRaster>();
    made->left = static_cast<int>(std::floor(area.x));
    made->top = static_cast<int>(std::floor(area.y));
    const int right = static_cast<int>(std::ceil(area.x + area.width));
    const int bottom = static_cast<int>(std::ceil(area.y + area.height));
    if (!made->image.resize(std::max(1, right - made->left), std::max(1, bottom - made->top))) {
        return nullptr;
    }
    cairo_t* cr = cairo_create(made->image.surface());
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx - made->left, m.ty - made->top};
    cairo_transform(cr, &cm);
    cairo_set_source_surface(cr, pixels.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::lock_guard lock(m_mutex);
    if (TurnedRasterPtr first = m_turned.find(key)) {
        return first;  // made at the same time elsewhere: one copy is kept
    }
    ++m_stats.turned;
    m_turned.insert(key, made, made->image.bytes(), source->source);
    return made;
}

bool PictureCache::opaqueAt(const Picture& picture, double x, double y) {
    const Rect& bounds = picture.symbol().bounds;
    if (!bounds.contains(x, y)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    SvgDocumentPtr doc = documentLocked(picture.movie(), picture.symbol().asset);
    if (!doc) {
        return false;
    }
    RasterKey key = fitKey(doc->id(), bounds, 1, 1, m_limits.maxMaskPixels);
    std::shared_ptr<const Mask> mask = m_masks.find(key);
    if (!mask) {
        bool failed = false;
        Raster raster = makeRaster(doc, key, failed);
        if (failed) {
            ++m_stats.failed;
        }
        if (!raster.image.valid()) {
            return false;
        }
        auto made = std::make_shared<Mask>();
        made->width = raster.image.width();
        made->height = raster.image.height();
        made->scaleX = key.scaleX;
        made->scaleY = key.scaleY;
        made->alpha.resize(static_cast<size_t>(made->width) * static_cast<size_t>(made->height));
        const uint32_t* row = raster.image.words();
        const size_t rowWords = static_cast<size_t>(raster.image.stride()) / 4;
        for (int j = 0; j < made->height; ++j, row += rowWords) {
            for (int i = 0; i < made->width; ++i) {
                made->alpha[static_cast<size_t>(j * made->width + i)] =
                    static_cast<uint8_t>(row[i] >> 24);
            }
        }
        ++m_stats.masked;
        m_masks.insert(key, made, made->alpha.size(), doc);
        mask = made;
    }
    int i = std::clamp(static_cast<int>((x - bounds.x) * mask->scaleX), 0, mask->width - 1);
    int j = std::clamp(static_cast<int>((y - bounds.y) * mask->scaleY), 0, mask->height - 1);
    return mask->alpha[static_cast<size_t>(j * mask->width + i)] != 0;
}

void PictureCache::purge() {
    std::lock_guard lock(m_mutex);
    purgeLocked();
}

void PictureCache::beginFrame() {
    m_drawing = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    m_rasters.beginFrame();
    m_residentRasters.beginFrame();
    m_tinted.beginFrame();
    m_turned.beginFrame();
    if (m_packing && ++m_framesBegun % kSweepFrames == 0) {
        auto discard = [](const Raster& raster) {
            // Only the thread that draws reads pixels outside the lock, and it is here.
            if (!raster.discarded.on && !raster.packed.empty() &&
                const_cast<FrameBuffer&>(raster.image).discardPixels()) {
                raster.discarded.on = true;
            }
        };
        m_rasters.forEachUnused(kUnusedFrames, discard);
        m_residentRasters.forEachUnused(kUnusedFrames, discard);
        m_tinted.forEachUnused(kUnusedFrames, discard);
    }
}

void PictureCache::purgeLocked() {
    std::erase_if(m_parsed, [](const auto& entry) { return entry.second.movie.expired(); });
    m_rasters.purge();
    m_residentRasters.purge();
    m_tinted.purge();
    m_turned.purge();
    m_masks.purge();
}

void PictureCache::clear() {
    ++m_residentAhead;  // what is under way stops
    std::lock_guard lock(m_mutex);
    m_parsed.clear();
    m_rasters.clear();
    m_residentRasters.clear();
    m_tinted.clear();
    m_turned.clear();
    m_masks.clear();
}

PictureCacheStats PictureCache::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

size_t PictureCache::bytes() const {
    std::lock_guard lock(m_mutex);
    return m_rasters.bytes() + m_residentRasters.bytes() + m_tinted.bytes() + m_turned.bytes() +
           m_masks.bytes();
}

}  // namespace reel
