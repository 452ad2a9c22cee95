# Makes LINK a symbolic link to the app package SOURCE, which another build made (see
# KIDNEY_PACKAGE_SOURCE in assets/CMakeLists.txt).
# cmake -DSOURCE=dir -DLINK=dir -P link_package.cmake
if(NOT EXISTS "${SOURCE}/shell.reel")
    message(FATAL_ERROR "KIDNEY_PACKAGE_SOURCE=${SOURCE} holds no shell.reel: build that package "
                        "first (e.g. `cmake --preset default && cmake --build build --target app_package`)")
endif()
if(IS_SYMLINK "${LINK}")
    file(READ_SYMLINK "${LINK}" current)
    if(current STREQUAL SOURCE)
        return()
    endif()
    file(REMOVE "${LINK}")
elseif(EXISTS "${LINK}")
    message(FATAL_ERROR "${LINK} is a package built here; remove it to use ${SOURCE} instead")
endif()
file(CREATE_LINK "${SOURCE}" "${LINK}" SYMBOLIC)
