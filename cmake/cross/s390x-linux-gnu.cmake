# Cross build for IBM Z, big-endian (s390x), run under qemu: see linux.cmake.
set(QUORVEL_CROSS_TRIPLE s390x-linux-gnu)
set(QUORVEL_CROSS_PROCESSOR s390x)
set(QUORVEL_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
