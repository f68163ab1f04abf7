// TGA texture loader: reads true-colour and greyscale TGA files into GL textures,
// with a process-wide cache keyed by file name and a checker picture as fallback.
#include "tgaload.h"

#include "dataFile.h"
#include "textureLimit.h"

#include <GL/glu.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef GL_COMPRESSED_ALPHA_ARB
#define GL_COMPRESSED_ALPHA_ARB 0x84E9
#define GL_COMPRESSED_LUMINANCE_ARB 0x84EA
#define GL_COMPRESSED_RGB_ARB 0x84ED
#define GL_COMPRESSED_RGBA_ARB 0x84EE
#endif

tex* textureCache = nullptr;
int loadedTextures = 0;
bool tgaCompressedTexSupport = true;

namespace {

// Messages of files the loader refuses. The first four, with the data file opener's "File
// not found", are the loader's long-standing texts; the rest name damage that would otherwise
// make it read or write out of bounds, or a layout it would decode into a wrong picture.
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

void tgaGetExtensions() {
    // Generic compressed formats are core in every GL we run on, so support stays as set.
    // The GL's largest texture side bounds the pictures this load accepts.
    textureLimitAskGL();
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

const char* tgaReadFile(const char* file_name, image_t* p, tgaFLAG mode) {
    p->data = nullptr;
    DataFileStatus opened;
    FILE* file = dataFileOpen(file_name, "rb", &opened);
    if (file == nullptr) return dataFileReason(opened);
    const char* error = tgaDecode(file, p, mode);
    std::fclose(file);
    return error;
}

int tgaLoadTheImage(char* file_name, image_t* p, tgaFLAG mode) {
    tgaGetExtensions();
    const char* error = tgaReadFile(file_name, p, mode);
    if (error == nullptr) return 1;
    tgaError(const_cast<char*>(error), file_name, nullptr, p);
    return 0;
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

void tgaUploadImage(image_t* p, tgaFLAG mode) {
    const GLenum format = p->info.tgaColourType;
    GLenum internal = format;
    if (mode & tgaLOW_PRECISION) {
        switch (format) {
            case GL_ALPHA:
                internal = GL_ALPHA4;
                break;
            case GL_RGB:
                internal = GL_RGB4;
                break;
            case GL_RGBA:
                internal = GL_RGBA4;
                break;
            case GL_LUMINANCE:
                internal = GL_LUMINANCE4;
                break;
        }
    }
    if ((mode & tgaCOMPRESSED) && tgaCompressedTexSupport) {
        switch (format) {
            case GL_ALPHA:
                internal = GL_COMPRESSED_ALPHA_ARB;
                break;
            case GL_RGB:
                internal = GL_COMPRESSED_RGB_ARB;
                break;
            case GL_RGBA:
                internal = GL_COMPRESSED_RGBA_ARB;
                break;
            case GL_LUMINANCE:
                internal = GL_COMPRESSED_LUMINANCE_ARB;
                break;
        }
    }
    // Rows are packed tightly; with the default 4-byte unpack alignment GL would read past
    // the end of every RGB picture whose row length is not a multiple of four.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mode & tgaNO_MIPMAP) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), p->info.width, p->info.height, 0, format,
                     GL_UNSIGNED_BYTE, p->data);
    } else {
        // Also scales pictures whose sides are not powers of two. (Measured: faster here
        // than having the GL build the levels, whose first use compiles a shader.)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(internal), p->info.width, p->info.height, format,
                          GL_UNSIGNED_BYTE, p->data);
    }
    glPopClientAttrib();
}

namespace {

// The fallback picture in *p, uploaded nowhere.
void fillChecker(image_t* p) {
    std::memset(&p->info, 0, sizeof p->info);
    p->info.image_type = 3;
    p->info.width = 128;
    p->info.height = 128;
    p->info.pixel_depth = 8;
    p->info.components = 1;
    p->info.bytes = 128 * 128;
    p->info.tgaColourType = GL_LUMINANCE;
    p->data = static_cast<unsigned char*>(std::malloc(128 * 128));
    if (p->data == nullptr) return;
    for (int j = 0; j < 128; ++j)
        for (int i = 0; i < 128; ++i) p->data[j * 128 + i] = ((j ^ i) & 0x10) ? 0 : 255;
}

void uploadChecker(const image_t* p) {
    if (p->data == nullptr) return;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE4, 128, 128, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 p->data);
}

// The picture of a load, or its fallback when the file failed, into the bound texture.
void uploadLoaded(image_t* p, tgaFLAG mode, bool loaded) {
    if (loaded)
        tgaUploadImage(p, mode);
    else
        uploadChecker(p);
}

}  // namespace

void tgaChecker(image_t* p) {
    fillChecker(p);
    uploadChecker(p);
}

// The fallback picture is only made here. Its upload is left to the load, which alone knows
// whether there is a texture for this file at all: the menu's font goes into none, and
// whatever happens to be bound then belongs to someone else.
void tgaError(char* error_string, char* file_name, FILE* file, image_t* p) {
    std::printf("%s - %s\n", error_string, file_name);
    tgaFree(p);
    if (file != nullptr) std::fclose(file);
    fillChecker(p);
}

void tgaLoad(char* file_name, image_t* p, tgaFLAG mode) {
    const int ok = tgaLoadTheImage(file_name, p, mode);
    if (!(mode & tgaNO_UPLOAD)) uploadLoaded(p, mode, ok);
    if (mode & tgaFREE_DATA) tgaFree(p);
}

GLuint tgaLoadAndBind(char* file_name, tgaFLAG mode) {
    for (int i = 0; i < loadedTextures; ++i)
        if (std::strcmp(textureCache[i].file_name, file_name) == 0)
            return textureCache[i].texture_id;

    tex* grown = static_cast<tex*>(std::realloc(textureCache, sizeof(tex) * (loadedTextures + 1)));
    char* name = strdup(file_name);
    if (grown == nullptr || name == nullptr) {
        std::free(name);
        if (grown != nullptr) textureCache = grown;
        std::printf("%s - %s\n", msgMemory, file_name);
        return 0;
    }
    textureCache = grown;

    // The name is bound before reading, so that a file that fails to load leaves its
    // checker picture in this texture rather than in whatever was bound before.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    image_t image;
    std::memset(&image, 0, sizeof image);
    uploadLoaded(&image, mode, tgaLoadTheImage(file_name, &image, mode));
    tgaFree(&image);

    textureCache[loadedTextures].file_name = name;
    textureCache[loadedTextures].texture_id = id;
    ++loadedTextures;
    return id;
}

void tgaFree(image_t* p) {
    if (p->data != nullptr) {
        std::free(p->data);
        p->data = nullptr;
    }
}

void tgaSetTexParams(unsigned int min_filter, unsigned int mag_filter, unsigned int application) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag_filter));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(application));
}
