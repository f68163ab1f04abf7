# Cross build for 32-bit x86 (i386), run under qemu: see linux.cmake.
set(QUORVEL_CROSS_TRIPLE i686-linux-gnu)
set(QUORVEL_CROSS_PROCESSOR i686)
set(QUORVEL_CROSS_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
# qemu-i386 (7.2, Debian 12) on a recent kernel (7.3 here) cannot run the child of a fork of
# a dynamically linked program: it spins for ever, or with glibc's rseq turned off crashes.
# Linked statically, the same programs fork as they would on i386 itself (the data file
# tests run the loaders' fatal paths in children).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
