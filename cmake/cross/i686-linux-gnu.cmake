# Cross build for 32-bit x86 (i386), run under qemu: see linux.cmake.
set(QUORVEL_CROSS_TRIPLE i686-linux-gnu)
set(QUORVEL_CROSS_PROCESSOR i686)
set(QUORVEL_CROSS_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
