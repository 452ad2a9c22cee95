/*
 * Chooses the architecture text by preprocessor, so each build holds one fixed answer and asks
 * nothing at run time.
 */
#include "platform/app_runtime.h"

namespace reel {

std::string AppRuntime::buildArchitecture() {
#if defined(__aarch64__) || defined(__arm__)
    return "ARM";
#elif defined(__x86_64__)
    return "x86_64";
#elif defined(__i386__)
    return "x86";
#elif defined(__wasm32__)
    return "wasm32";
#else
    return "unknown";
#endif
}

}  // namespace reel
