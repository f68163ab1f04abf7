# Cross build for 64-bit ARM (arm64), run under qemu: see linux.cmake.
set(QUORVEL_CROSS_TRIPLE aarch64-linux-gnu)
set(QUORVEL_CROSS_PROCESSOR aarch64)
set(QUORVEL_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
