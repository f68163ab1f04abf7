// tga_t: reads an uncompressed true-colour or greyscale TGA file into memory and reports
// failures as error codes.
#include "tga.h"

#include "textureLimit.h"
#include "tgaload.h"

#include <climits>
#include <cstdint>
#include <new>

// Pixel count of the most recent load, shared by every instance.
static int size = 0;

namespace {

// Reads `size` pixels of `bpp` bytes; null when the file holds fewer. The length is
// checked before allocating, so a header that claims a huge picture costs nothing.
byte* readPixels(FILE* strm, int size, int bpp) {
    if (size < 0) return nullptr;
    const size_t bytes = size_t(size) * size_t(bpp);
    const long left = tgaRemainingBytes(strm);
    if (left >= 0 && uint64_t(left) < bytes) return nullptr;
    byte* block = new (std::nothrow) byte[bytes == 0 ? 1 : bytes];
    if (block == nullptr) return nullptr;
    if (std::fread(block, 1, bytes, strm) != bytes) {
        delete[] block;
        return nullptr;
    }
    return block;
}

}  // namespace

tga_t::tga_t()
    : lastError(0), bits(0), width(0), height(0), data(nullptr), opened{DATA_FILE_OK, 0} {
    size = 0;
}

tga_t::tga_t(char* name) : tga_t() {
    Load(name);
}

int tga_t::Load(char* name) {
    // A load replaces what the object held, and a failed one leaves it holding nothing:
    // the width, height and bits a failure leaves behind may be the new file's, and must
    // never be taken to describe the old block.
    delete[] data;
    data = nullptr;

    // Read-only: the images are data the process never writes, and may be installed
    // where it cannot.
    FILE* strm = dataFileOpen(name, "rb", &opened);
    if (strm == nullptr) return Error(TGA_ERR_OPEN, nullptr);

    byte head[3] = {0, 0, 0};
    byte dims[6] = {0, 0, 0, 0, 0, 0};
    if (std::fread(head, 1, 3, strm) != 3 || std::fseek(strm, 12, SEEK_SET) != 0 ||
        std::fread(dims, 1, 6, strm) != 6)
        return Error(TGA_ERR_SHORT, strm);
    for (int skip = head[0]; skip > 0; --skip)
        if (std::getc(strm) == EOF) return Error(TGA_ERR_SHORT, strm);

    if (head[1] != 0 || (head[2] != 2 && head[2] != 3)) return Error(TGA_ERR_TYPE, strm);

    width = dims[0] | (dims[1] << 8);
    height = dims[2] | (dims[3] << 8);
    bits = dims[4];
    // 65535 × 65535 pixels would overflow the shared int; no real file is that large.
    const int64_t pixels = int64_t(width) * height;
    size = pixels > INT_MAX ? INT_MAX : int(pixels);

    if (bits != 32 && bits != 24 && bits != 8) return Error(TGA_ERR_BITS, strm);
    const int limit = textureSideLimit();
    if (width > limit || height > limit) return Error(TGA_ERR_TOO_LARGE, strm);

    data = GrabData(strm, size);
    if (data == nullptr) return Error(TGA_ERR_SHORT, strm);
    std::fclose(strm);
    return 1;
}

void tga_t::Reset() {
    delete[] data;
    data = nullptr;
    lastError = 0;
    bits = 0;
    width = 0;
    height = 0;
    size = 0;
    opened = DataFileStatus{DATA_FILE_OK, 0};
}

int tga_t::Error(int errNum, FILE* strm) {
    lastError = errNum;
    if (strm != nullptr) std::fclose(strm);
    return 0;
}

const char* tga_t::ErrorText(int errNum) {
    switch (errNum) {
        case 0:
        case 1:
            return "";
        case TGA_ERR_OPEN:
            return dataFileReason(opened);
        case TGA_ERR_TYPE:
            return "Unsupported image type";
        case TGA_ERR_BITS:
            return "Unsupported pixel depth";
        case TGA_ERR_SHORT:
            return "File is truncated";
        case TGA_ERR_NO_DATA:
            return "No pixels to upload";
        case TGA_ERR_SIZE:
            return "Sides must be powers of two up to 1024";
        case TGA_ERR_TOO_LARGE:
            return "Image too large for a texture";
        default:
            return "Unknown error";
    }
}

byte* tga_t::GetRGBA(FILE* strm, int size) {
    byte* block = readPixels(strm, size, 4);
    if (block != nullptr) tgaSwapRedBlue(block, size_t(size) * 4, 4);
    return block;
}

byte* tga_t::GetRGB(FILE* strm, int size) {
    byte* block = readPixels(strm, size, 3);
    if (block != nullptr) tgaSwapRedBlue(block, size_t(size) * 3, 3);
    return block;
}

byte* tga_t::GetGray(FILE* strm, int size) {
    return readPixels(strm, size, 1);
}

byte* tga_t::GrabData(FILE* strm, int size) {
    switch (bits) {
        case 32:
            return GetRGBA(strm, size);
        case 24:
            return GetRGB(strm, size);
        case 8:
            return GetGray(strm, size);
        default:
            return nullptr;
    }
}
