# Debian's hardening flags (stack protector, fortified functions, full RELRO, bind now, PIE,
# stack clash and control-flow protection) from dpkg-buildflags, for optimised native builds.
# Left out where they fight other instrumentation (sanitizers, fuzzing), where _FORTIFY_SOURCE
# cannot work (no optimisation) and in cross builds (the flags are the build machine's).
option(REEL_HARDENING "Build with the hardening flags of dpkg-buildflags (where available)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(REEL_HARDENING AND DPKG_BUILDFLAGS AND NOT REEL_SANITIZE AND NOT REEL_FUZZ
   AND NOT CMAKE_CROSSCOMPILING AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            continue()
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # The build type chooses optimisation and debug information; paths stay as they are.
        list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=|^-fdebug-prefix-map=")
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
        list(APPEND REEL_HARDENING_FLAGS ${flags})
    endforeach()
    list(REMOVE_DUPLICATES REEL_HARDENING_FLAGS)
    message(STATUS "Hardening flags: ${REEL_HARDENING_FLAGS}")
endif()
