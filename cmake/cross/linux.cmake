# Cross build for another Linux architecture with Debian's cross compilers (g++-TRIPLE),
# its programs run by qemu-user over the target's C library in /usr/TRIPLE. Included by the
# file of each architecture beside this one, which sets QUORVEL_CROSS_TRIPLE,
# QUORVEL_CROSS_PROCESSOR and QUORVEL_CROSS_QEMU. Only the parts of the game that need no
# GL build this way (QUORVEL_GL_FREE); tests/arch/run builds and tests them:
#   cmake -S . -B build-arch/TRIPLE --toolchain cmake/cross/TRIPLE.cmake -DQUORVEL_GL_FREE=ON \
#         -DQUORVEL_CROSS_PREFIX=build-freetype/TRIPLE/install
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVEL_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${QUORVEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVEL_CROSS_TRIPLE}-g++)

# The test programs, the data generator and GoogleTest's test discovery run under qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_CROSS_QEMU} -L /usr/${QUORVEL_CROSS_TRIPLE})

# Libraries built for the target outside its C library's tree (FreeType, built by
# scripts/setup), found there and by pkg-config.
set(QUORVEL_CROSS_PREFIX "" CACHE PATH "Where libraries built for the target are installed")
# The compiler checks read this file again, in the same process, whose environment the
# last reading sets.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_CROSS_PREFIX)

# Headers and libraries come from the target's trees, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_CROSS_TRIPLE} ${QUORVEL_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(QUORVEL_CROSS_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${QUORVEL_CROSS_PREFIX}/lib/pkgconfig)
else()
    # Debian's multiarch packages of the target (libfreetype-dev:ARCH).
    set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUORVEL_CROSS_TRIPLE}/pkgconfig)
endif()
