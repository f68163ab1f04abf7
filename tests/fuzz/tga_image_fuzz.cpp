// Fuzzes the TGA image class reader through a real file name, as the smoke sprites load.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "tga.h"

static volatile unsigned sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int fd = memfd_create("tga-image-fuzz", 0);
    static std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) return 0;
    tga_t image(const_cast<char*>(path.c_str()));
    if (image.Data() != nullptr) {
        unsigned sum = 0;
        const long bytes = long(image.Width()) * image.Height() * (image.Bits() / 8);
        for (long i = 0; i < bytes; ++i) sum += image.Data()[i];
        sink = sum;
    }
    image.Reset();
    return 0;
}
