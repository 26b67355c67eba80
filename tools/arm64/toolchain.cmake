# CMake toolchain for a phone's CPU: arm64 Linux, built with Debian's g++-aarch64-linux-gnu against
# the sysroot tools/arm64/sysroot.sh unpacks, run under qemu-aarch64-static.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=tools/arm64/toolchain.cmake
# HIGHWAY_ARM64_SYSROOT names the sysroot (default: sysroot/ in the build folder).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT HIGHWAY_ARM64_SYSROOT)
  set(HIGHWAY_ARM64_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)
endif()
set(HIGHWAY_ARM64_SYSROOT ${HIGHWAY_ARM64_SYSROOT} CACHE PATH "arm64 sysroot (tools/arm64/sysroot.sh)")
# CMake reads the toolchain again for each of its compiler checks: hand the sysroot on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HIGHWAY_ARM64_SYSROOT)
set(CMAKE_SYSROOT ${HIGHWAY_ARM64_SYSROOT})

# Libraries, headers and CMake packages come from the sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${HIGHWAY_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR}
    ${HIGHWAY_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${HIGHWAY_ARM64_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${HIGHWAY_ARM64_SYSROOT})

# The libraries' own dependencies (libSDL2's libX11, ...) are resolved at link time from here.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
       " -Wl,-rpath-link,${HIGHWAY_ARM64_SYSROOT}/lib/aarch64-linux-gnu"
       " -Wl,-rpath-link,${HIGHWAY_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")

# Programs built here run under qemu, their libraries loaded from the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${HIGHWAY_ARM64_SYSROOT})
