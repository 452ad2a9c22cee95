#include "shell/app_check.h"

#include <system_error>

#include "activities/activity_check.h"
#include "hotspot/hotspot_check.h"
#include "runtime/load/package_load.h"
#include "scenes/content_check.h"
#include "scenes/scene_catalogue.h"
#include "shell/shell_check.h"

namespace kidney {

namespace {

constexpr char kShellAddress[] = "shell.reel";

// The movie at `address` in the package, or null with its faults appended.
reel::MoviePtr readPackageMovie(const std::filesystem::path& package, const std::string& movie,
                                const std::string& address, std::vector<std::string>& faults) {
    const std::filesystem::path file = package / address;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back(movie + ": " + address + ": missing from the package");
        return nullptr;
    }
    // Read and judged exactly as a load does, every sound decoded to its end besides, so that
    // what passes here loads and plays.
    reel::PrepareResult load =
        reel::loadMovieFile(file, file.string(), reel::SoundCheck::DecodeWhole);
    for (const std::string& error : load.errors) {
        faults.push_back(movie + ": " + error);
    }
    return load.ok() ? load.movie->def : nullptr;
}

}  // namespace

std::vector<std::string> checkAppPackage(const std::filesystem::path& package) {
    std::error_code ec;
    if (!std::filesystem::is_directory(package, ec)) {
        // One line, not one per movie it would have held.
        return {package.string() + ": no such folder (an app package is a folder holding " +
                kShellAddress + " and scenes/)"};
    }
    std::vector<std::string> faults;
    if (reel::MoviePtr shell = readPackageMovie(package, "shell", kShellAddress, faults)) {
        checkShellMovie(*shell, faults);
    }
    for (const SceneInfo& scene : sceneCatalogue()) {
        const std::string name(scene.name);
        reel::MoviePtr movie = readPackageMovie(package, name, sceneAddress(name), faults);
        if (!movie) {
            continue;
        }
        checkSceneMovie(scene, *movie, faults);
        checkHotspotScene(name, *movie, faults);
        checkActivityScene(name, *movie, faults);
    }
    return faults;
}

}  // namespace kidney
