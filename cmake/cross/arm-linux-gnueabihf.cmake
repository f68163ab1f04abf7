# Cross build for 32-bit ARM with hardware floating point (armhf), run under qemu: see linux.cmake.
set(QUORVEL_CROSS_TRIPLE arm-linux-gnueabihf)
set(QUORVEL_CROSS_PROCESSOR arm)
set(QUORVEL_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
