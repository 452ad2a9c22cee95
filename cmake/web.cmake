# The libraries of the browser build, from the static WebAssembly builds that
# scripts/web-deps.sh makes of Debian's source packages (REEL_WEB_DEPS, by default
# build-web/deps), under the names the native build gets from pkg-config. No threads (any web
# server must do, without the headers that shared memory needs), so Threads::Threads is empty.
set(REEL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH
    "Prefix of the WebAssembly libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${REEL_WEB_DEPS}/lib/libcairo.a")
    message(FATAL_ERROR "No WebAssembly libraries in ${REEL_WEB_DEPS}: run scripts/web-deps.sh")
endif()

function(reel_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(archives)
    foreach(lib ${ARGN})
        list(APPEND archives "${REEL_WEB_DEPS}/lib/lib${lib}.a")
    endforeach()
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${REEL_WEB_DEPS}/include"
        INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

reel_web_library(PkgConfig::LIBZIP zip z)
reel_web_library(PkgConfig::OPUSFILE opusfile opus ogg)
reel_web_library(PkgConfig::PNG png16 z)
reel_web_library(PkgConfig::ZLIB z)
reel_web_library(PkgConfig::CAIRO cairo pixman-1 png16 z)
set_property(TARGET PkgConfig::OPUSFILE APPEND PROPERTY
    INTERFACE_INCLUDE_DIRECTORIES "${REEL_WEB_DEPS}/include/opus")
set_property(TARGET PkgConfig::CAIRO APPEND PROPERTY
    INTERFACE_INCLUDE_DIRECTORIES "${REEL_WEB_DEPS}/include/cairo"
                                  "${REEL_WEB_DEPS}/include/pixman-1")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${REEL_WEB_DEPS}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
