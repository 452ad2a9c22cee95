#include "app/warm_up.h"

#include "runtime/load/package_load.h"
#include "runtime/load/worker_pool.h"

namespace kidney {

std::future<bool> warmUpLoads(const std::filesystem::path& packageDir, const std::string& address,
                              const reel::PictureHooksPtr& pictures) {
    // As a load's job runs, on the same threads; what it made is let go as soon as it is done.
    return reel::WorkerPool::loads().submit([path = reel::resolveAddress(packageDir, address),
                                             label = reel::addressLabel(address), pictures] {
        return !path.empty() &&
               reel::loadMovieFile(path, label, reel::SoundCheck::Stream, pictures).movie !=
                   nullptr;
    });
}

}  // namespace kidney
