// Fuzzes the TGA texture loader's decoder (header checks, raw and run-length pixels).
#include <cstdint>
#include <cstdio>

#include "tgaload.h"

static volatile unsigned sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (f == nullptr) return 0;
    // Accept greyscale too, so the fuzzer reaches every decoding path.
    image_t image;
    if (tgaDecode(f, &image, tgaGREY_ALPHA) == nullptr) {
        // Touch every byte: a block shorter than the header says would show here.
        unsigned sum = 0;
        for (int i = 0; i < image.info.bytes; ++i) sum += image.data[i];
        sink = sum;
        tgaFree(&image);
    }
    std::fclose(f);
    return 0;
}
