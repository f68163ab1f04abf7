// The TGA decoder: reads a true-colour or greyscale TGA stream into plain memory and
// names what is wrong with a file it refuses, without GL; tgaload.cpp makes textures of it.
#include "tgaload.h"

#include "dataFile.h"
#include "textureLimit.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Messages of files the decoder refuses. The first four are the loader's long-standing
// texts; the rest name damage that would otherwise make it read or write out of bounds.
char msgColourMapped[] = "8-bit colour no longer supported";
char msgRgb[] = "Unsupported RGB format";
char msgGrey[] = "Must be LUMINANCE or ALPHA greyscale";
char msgCompressed[] = "Unsupported compressed RGB format";
char msgImageType[] = "Unsupported image type";
char msgColourMap[] = "Unsupported colour map";
char msgGreyDepth[] = "Unsupported greyscale format";
char msgSize[] = "Bad image size";
char msgTooLarge[] = "Image too large for a texture";
char msgTruncated[] = "File is truncated";
char msgOverrun[] = "Compressed data runs past the image";
char msgMemory[] = "Out of memory";

// Set by the packet reader when the run-length stream is damaged; checked after each packet.
const char* packetError = nullptr;

}  // namespace

long tgaRemainingBytes(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end < here ? 0 : end - here;
}

void tgaSwapRedBlue(unsigned char* pixels, size_t bytes, int components) {
    const size_t c = size_t(components);
    for (size_t i = 0; i + c <= bytes; i += c) {
        const unsigned char t = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = t;
    }
}

void tgaGetImageHeader(FILE* file, tgaHeader_t* info) {
    unsigned char h[18] = {0};
    if (std::fread(h, 1, 18, file) != 18) std::memset(h, 0, sizeof h);
    auto le16 = [&](int at) { return short(uint16_t(h[at] | (h[at + 1] << 8))); };
    info->id_length = h[0];
    info->colour_map_type = h[1];
    info->image_type = h[2];
    info->colour_map_first_entry = le16(3);
    info->colour_map_length = le16(5);
    info->colour_map_entry_size = h[7];
    info->x_origin = le16(8);
    info->y_origin = le16(10);
    info->width = le16(12);
    info->height = le16(14);
    info->pixel_depth = h[16];
    info->image_descriptor = h[17];
}

unsigned char* tgaAllocMem(tgaHeader_t info) {
    if (info.bytes <= 0) return nullptr;
    return static_cast<unsigned char*>(std::calloc(size_t(info.bytes), 1));
}

void tgaPutPacketTuples(image_t* p, unsigned char* temp_colour, int& current_byte) {
    unsigned char* out = p->data + current_byte;
    out[0] = temp_colour[2];
    out[1] = temp_colour[1];
    out[2] = temp_colour[0];
    if (p->info.components == 4) out[3] = temp_colour[3];
    current_byte += p->info.components;
}

void tgaGetAPacket(int& current_byte, image_t* p, FILE* file) {
    const int c = p->info.components;
    const int header = std::getc(file);
    if (header == EOF) {
        packetError = msgTruncated;
        return;
    }
    const int count = (header & 0x7F) + 1;
    // A packet may not spill over the end of the pixel block, whatever the file says.
    if (current_byte + count * c > p->info.bytes) {
        packetError = msgOverrun;
        return;
    }
    if (header & 0x80) {
        unsigned char colour[4] = {0, 0, 0, 0};
        if (std::fread(colour, 1, size_t(c), file) != size_t(c)) {
            packetError = msgTruncated;
            return;
        }
        for (int i = 0; i < count; ++i) tgaPutPacketTuples(p, colour, current_byte);
    } else {
        unsigned char raw[128 * 4];
        if (std::fread(raw, 1, size_t(count * c), file) != size_t(count * c)) {
            packetError = msgTruncated;
            return;
        }
        for (int i = 0; i < count; ++i) tgaPutPacketTuples(p, raw + i * c, current_byte);
    }
}

void tgaGetPackets(image_t* p, FILE* file) {
    int current_byte = 0;
    packetError = nullptr;
    while (current_byte < p->info.bytes && packetError == nullptr)
        tgaGetAPacket(current_byte, p, file);
}

void tgaGetImageData(image_t* p, FILE* file) {
    const size_t got = std::fread(p->data, 1, size_t(p->info.bytes), file);
    if (got != size_t(p->info.bytes)) {
        packetError = msgTruncated;
        return;
    }
    if (p->info.components >= 3) tgaSwapRedBlue(p->data, size_t(p->info.bytes), p->info.components);
}

namespace {

// The steps of tgaDecode. Each returns null when the load may go on, or the message that
// names what is wrong.

// The header and the image ID after it; the derived fields start out empty.
const char* readHeader(FILE* file, tgaHeader_t& info) {
    tgaGetImageHeader(file, &info);
    if (std::feof(file) || std::ferror(file)) return msgTruncated;
    info.components = info.pixel_depth / 8;
    info.bytes = 0;
    info.tgaColourType = 0;
    unsigned char id[255];
    if (std::fread(id, 1, info.id_length, file) != info.id_length) return msgTruncated;
    return nullptr;
}

// Only the image types and depths the loader decodes pass; greyscale also needs the
// caller to say how the grey should be used.
const char* chooseColourType(tgaHeader_t& info, tgaFLAG mode) {
    // True-colour and grey pixels are read from right after the image ID, where a file that
    // also carries a colour map keeps it: its entries would be taken for pixels.
    const bool direct = info.image_type == 2 || info.image_type == 3 || info.image_type == 10;
    if (direct && info.colour_map_type != 0) return msgColourMap;
    switch (info.image_type) {
        case 1:
        case 9:
            return msgColourMapped;
        case 2:
        case 10:
            if (info.pixel_depth == 24)
                info.tgaColourType = GL_RGB;
            else if (info.pixel_depth == 32)
                info.tgaColourType = GL_RGBA;
            else
                return info.image_type == 2 ? msgRgb : msgCompressed;
            return nullptr;
        case 3:
            if (info.pixel_depth != 8) return msgGreyDepth;
            if (mode & tgaGREY_LUMINANCE)
                info.tgaColourType = GL_LUMINANCE;
            else if (mode & tgaGREY_ALPHA)
                info.tgaColourType = GL_ALPHA;
            else
                return msgGrey;
            return nullptr;
        default:
            return msgImageType;
    }
}

// Width and height are signed 16-bit fields; anything not positive, or a side the
// texture could not take, is refused before a single byte is allocated. Run-length
// data lets a few megabytes describe a picture of gigabytes.
const char* countBytes(tgaHeader_t& info) {
    if (info.width <= 0 || info.height <= 0) return msgSize;
    const int limit = textureSideLimit();
    if (info.width > limit || info.height > limit) return msgTooLarge;
    static_assert(int64_t(TEXTURE_SIDE_CAP) * TEXTURE_SIDE_CAP * 4 <= INT_MAX,
                  "the largest picture's byte count fits the header's int");
    info.bytes = int(int64_t(info.width) * info.height * info.components);
    return nullptr;
}

// The smallest stream that can describe the picture: every pixel stored, or for the
// run-length form one run packet per 128 pixels. A shorter file is damaged, and
// checking it first keeps a lying header from costing a huge allocation.
const char* checkLength(FILE* file, const tgaHeader_t& info) {
    const int64_t pixels = int64_t(info.width) * info.height;
    const int64_t needed =
        info.image_type == 10 ? (pixels + 127) / 128 * (1 + info.components) : info.bytes;
    const long left = tgaRemainingBytes(file);
    if (left >= 0 && left < needed) return msgTruncated;
    return nullptr;
}

// Reads the pixels into a new block, which a damaged stream leaves freed.
const char* decodePixels(FILE* file, image_t* p) {
    p->data = tgaAllocMem(p->info);
    if (p->data == nullptr) return msgMemory;
    packetError = nullptr;
    if (p->info.image_type == 10)
        tgaGetPackets(p, file);
    else
        tgaGetImageData(p, file);
    if (packetError != nullptr) tgaFree(p);
    return packetError;
}

}  // namespace

const char* tgaDecode(FILE* file, image_t* p, tgaFLAG mode) {
    p->data = nullptr;
    // Each step runs only when every step before it has passed.
    const char* error = readHeader(file, p->info);
    if (error == nullptr) error = chooseColourType(p->info, mode);
    if (error == nullptr) error = countBytes(p->info);
    if (error == nullptr) error = checkLength(file, p->info);
    if (error == nullptr) error = decodePixels(file, p);
    if (error != nullptr) return error;
    tgaFlipImageData(p);
    return nullptr;
}

void tgaFlipImageData(image_t* p) {
    if (p->data == nullptr) return;
    const size_t row = size_t(p->info.width) * p->info.components;
    const int height = p->info.height;
    if (row == 0 || height < 2) return;
    unsigned char* temp = static_cast<unsigned char*>(std::malloc(row));
    if (temp == nullptr) return;
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = p->data + size_t(y) * row;
        unsigned char* b = p->data + size_t(height - 1 - y) * row;
        std::memcpy(temp, a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, temp, row);
    }
    std::free(temp);
}

void tgaFree(image_t* p) {
    if (p->data != nullptr) {
        std::free(p->data);
        p->data = nullptr;
    }
}

const char* tgaReadFile(const char* file_name, image_t* p, tgaFLAG mode) {
    p->data = nullptr;
    DataFileStatus opened;
    FILE* file = dataFileOpen(file_name, "rb", &opened);
    if (file == nullptr) return dataFileReason(opened);
    const char* error = tgaDecode(file, p, mode);
    std::fclose(file);
    return error;
}
