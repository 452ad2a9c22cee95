#include "runtime/render/picture_hooks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <tuple>
#include <vector>

#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/raster_ahead.h"

namespace reel {

namespace {

// The first frame's pictures, rasterised on this thread and, where the process has more cores,
// on the decoding threads beside it, idle once the sounds' heads are decoded: each picture taken
// by whichever thread is free, the largest first. On one core, here alone, in order. With
// `offer`, each raster is offered to the window as soon as it is made (see PictureCache::offer),
// so that the window has the time the others take to upload it.
void rasteriseFirstFrame(std::vector<PictureAhead> pictures, PictureCache& cache, double scale,
                         bool offer) {
    auto one = [&](const PictureAhead& p) {
        std::vector<RasterPtr> made;
        rasterisePictures({p}, cache, scale, offer ? &made : nullptr);
        cache.offer(made);
    };
    WorkerPool& pool = WorkerPool::decodes();
    const size_t threads = std::min(
        {WorkerPool::usableCores(), pool.threadCount() + 1, std::max<size_t>(pictures.size(), 1)});
    const size_t helpers = threads - 1;
    if (helpers == 0) {
        for (const PictureAhead& p : pictures) {
            one(p);
        }
        return;
    }
    auto area = [](const PictureAhead& p) {
        return !p.symbol ? 0
                         : p.symbol->bounds.width * p.symbol->bounds.height *
                               std::abs(p.m.a * p.m.d - p.m.b * p.m.c);
    };
    std::stable_sort(
        pictures.begin(), pictures.end(),
        [&](const PictureAhead& a, const PictureAhead& b) { return area(a) > area(b); });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            one(pictures[i]);
        }
    };
    std::vector<std::future<void>> running;
    WaitForJobs joined{running};  // however this is left: the helpers refer to `pictures`
    for (size_t h = 0; h < helpers; ++h) {
        running.push_back(pool.submit(work));
    }
    work();
    for (std::future<void>& r : running) {
        r.get();  // a helper's fault (out of memory) is this load's
    }
}

// `later`, the pictures of `movie`'s first frames after the first, rasterised on the picture
// worker, soonest needed first. Before each, the first frame's (`first`) are looked up again
// (made again if something pushed one out), so that none of them goes from a full cache for
// the later frames' sake. The job holds the movie weakly: one let go meanwhile is let go at once.
// With `offer`, those shown (not hidden for a tap) are offered to the window as they are made.
std::shared_future<void> picturesAfterTheFirstFrame(const std::shared_ptr<LoadedMovie>& movie,
                                                    std::vector<PictureAhead> first,
                                                    std::vector<PictureAhead> later, double scale,
                                                    PictureCacheLinkPtr link, bool offer) {
    // What a tap may show comes after what the frames show.
    std::stable_sort(later.begin(), later.end(), [](const PictureAhead& a, const PictureAhead& b) {
        return std::tie(a.hidden, a.tick) < std::tie(b.hidden, b.tick);
    });
    for (std::vector<PictureAhead>* pictures : {&first, &later}) {
        for (PictureAhead& p : *pictures) {
            p.movie = nullptr;
        }
    }
    WorkerPool& pool = WorkerPool::pictures();
    auto job = [weak = std::weak_ptr<const LoadedMovie>(movie), first = std::move(first),
                later = std::move(later), scale, &pool, link = std::move(link), offer] {
        auto held = [&](std::vector<PictureAhead> pictures, const LoadedMoviePtr& owner) {
            for (PictureAhead& p : pictures) {
                p.movie = owner;
            }
            return pictures;
        };
        for (const PictureAhead& p : later) {
            const LoadedMoviePtr owner = weak.lock();
            if (!owner || pool.stopping() || !link->use([&](PictureCache& cache) {
                    rasterisePictures(held(first, owner), cache, scale);
                    std::vector<RasterPtr> made;
                    rasterisePictures(held({p}, owner), cache, scale,
                                      offer && !p.hidden ? &made : nullptr);
                    cache.offer(made);
                })) {
                return;
            }
        }
        if (const LoadedMoviePtr owner = weak.lock()) {
            link->use(
                [&](PictureCache& cache) { rasterisePictures(held(first, owner), cache, scale); });
        }
    };
    return pool.submit(std::move(job)).share();
}

}  // namespace

PictureHooksPtr loadHooks(PictureCache& pictures, bool offerFirstFrames) {
    auto hooks = std::make_shared<PictureHooks>();
    hooks->firstFrames = [link = pictures.link(),
                          offerFirstFrames](const std::shared_ptr<LoadedMovie>& movie) {
        std::shared_future<void> ahead;
        link->use([&](PictureCache& cache) {
            const double scale = cache.outputScale();
            if (scale <= 0) {
                return;  // no window draws from it
            }
            std::vector<PictureAhead> first, later;
            for (PictureAhead& p : firstFramePictures(movie, kFirstFrames)) {
                (p.tick == 0 && !p.hidden ? first : later).push_back(std::move(p));
            }
            rasteriseFirstFrame(first, cache, scale, offerFirstFrames);
            if (!later.empty()) {
                ahead = picturesAfterTheFirstFrame(movie, std::move(first), std::move(later), scale,
                                                   link, offerFirstFrames);
            }
        });
        return ahead;
    };
    hooks->movieGone = [link = pictures.link()] {
        link->use([](PictureCache& cache) { cache.purge(); });
    };
    return hooks;
}

void usePictureCache(PlayerOptions& options, PictureCache& pictures) {
    options.pictureHooks = loadHooks(pictures);
    options.pictureOpaqueAt = [link = pictures.link()](const Picture& picture, double x, double y) {
        bool opaque = false;
        link->use([&](PictureCache& cache) { opaque = cache.opaqueAt(picture, x, y); });
        return opaque;
    };
}

}  // namespace reel
