// TGA texture loader: reads true-colour and greyscale TGA files into GL textures,
// with a process-wide cache keyed by file name and a checker picture as fallback.
#pragma once

#include <GL/gl.h>
#include <cstddef>
#include <cstdio>

typedef unsigned int tgaFLAG;

#define tgaFREE_DATA 0x1
#define tgaNO_UPLOAD 0x10
#define tgaGREY_ALPHA 0x100
#define tgaGREY_LUMINANCE 0x1000
#define tgaNO_MIPMAP 0x10000
#define tgaLOW_PRECISION 0x100000
#define tgaCOMPRESSED 0x1000000

struct tgaHeader_t {
    unsigned char id_length;
    unsigned char colour_map_type;
    unsigned char image_type;
    short colour_map_first_entry;
    short colour_map_length;
    unsigned char colour_map_entry_size;
    short x_origin;
    short y_origin;
    short width;
    short height;
    unsigned char pixel_depth;
    unsigned char image_descriptor;
    int components;
    int bytes;
    GLenum tgaColourType;
};

struct image_t {
    tgaHeader_t info;
    unsigned char* data;
};

struct tex {
    char* file_name;
    GLuint texture_id;
};

extern tex* textureCache;
extern int loadedTextures;
extern bool tgaCompressedTexSupport;

void tgaLoad(char* file_name, image_t* p, tgaFLAG mode);
GLuint tgaLoadAndBind(char* file_name, tgaFLAG mode);
void tgaFlipImageData(image_t* p);
void tgaFree(image_t* p);
void tgaSetTexParams(unsigned int min_filter, unsigned int mag_filter, unsigned int application);
void tgaChecker(image_t* p);

// Steps of a load.
int tgaLoadTheImage(char* file_name, image_t* p, tgaFLAG mode);
void tgaGetImageHeader(FILE* file, tgaHeader_t* info);
void tgaGetImageData(image_t* p, FILE* file);
void tgaGetPackets(image_t* p, FILE* file);
void tgaGetAPacket(int& current_byte, image_t* p, FILE* file);
void tgaPutPacketTuples(image_t* p, unsigned char* temp_colour, int& current_byte);
unsigned char* tgaAllocMem(tgaHeader_t info);
void tgaUploadImage(image_t* p, tgaFLAG mode);
void tgaError(char* error_string, char* file_name, FILE* file, image_t* p);
void tgaGetExtensions();

// Decodes an open TGA stream into *p without touching GL. Returns null on success, or the
// message that names what is wrong (p->data is then null). The stream stays open.
// A side beyond textureSideLimit() is refused before the pixels are allocated.
// This is the part of a load that sees outside bytes, kept apart so it can be fuzzed.
const char* tgaDecode(FILE* file, image_t* p, tgaFLAG mode);
// Opens the file and decodes it as tgaDecode does: no GL, no message, no fallback picture.
// Returns null on success, or the reason (for a file that cannot be opened: not found, a
// directory, not readable). A load is this plus the message and the checker picture; the
// menu reads its font with it, since it cannot do without the font.
const char* tgaReadFile(const char* file_name, image_t* p, tgaFLAG mode);

// Shared with the image classes of the worlds, the other reader of these files.
// Bytes left in the file from the current position, or -1 when that cannot be told.
long tgaRemainingBytes(FILE* file);
// Files store colour pixels as B, G, R (, A); swapping the first and third byte of every
// pixel of `components` bytes (3 or 4) in a block of `bytes` bytes gives R, G, B (, A).
void tgaSwapRedBlue(unsigned char* pixels, size_t bytes, int components);
