# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries of
# multiarch (`dpkg --add-architecture arm64`, `apt-get install LIB-dev:arm64`; scripts/arm.sh
# installs them). Programs built here run under qemu user emulation: CTest and
# gtest_discover_tests start them through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross C library lives in /usr/aarch64-linux-gnu; the multiarch libraries, their headers
# and their CMake packages in /usr/lib/aarch64-linux-gnu and /usr/include, which CMake reaches
# through CMAKE_LIBRARY_ARCHITECTURE from the host prefixes: hence BOTH, not ONLY. Build tools
# (python, espeak-ng, pkg-config) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must see the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The guest's dynamic loader and C library must come from one glibc build. With multiarch's
# libc6:arm64 installed (every -dev:arm64 package brings it) they are at /lib/ld-linux-aarch64.so.1
# and /lib/aarch64-linux-gnu, which qemu finds by itself; `-L /usr/aarch64-linux-gnu` would
# instead pair the cross toolchain's loader with multiarch's libc.so.6, whose versions differ,
# and the first new thread then hangs. The cross tree is only the fallback.
find_program(REEL_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
if(EXISTS /lib/ld-linux-aarch64.so.1)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${REEL_QEMU_AARCH64})
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${REEL_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
