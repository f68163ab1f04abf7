// tga_t: reads an uncompressed true-colour or greyscale TGA file into memory and reports
// failures as error codes.
#pragma once

#include <cstdio>

#include "dataFile.h"
#include "utility.h"

// Error codes of tga_t and glTga_t.
enum {
    TGA_ERR_OPEN = 1000,      // the file could not be opened
    TGA_ERR_TYPE = 1001,      // colour-mapped, or not uncompressed true colour / greyscale
    TGA_ERR_BITS = 1002,      // bits per pixel not 8, 24 or 32
    TGA_ERR_SHORT = 1003,     // the file ended before all pixel data was read
    TGA_ERR_NO_DATA = 1004,   // Upload without pixels
    TGA_ERR_SIZE = 1005,      // Upload of a size that is not a power of two up to 1024
    TGA_ERR_TOO_LARGE = 1006  // a side longer than the largest texture (textureSideLimit)
};

class tga_t {
public:
    int lastError;
    int bits;
    int width;
    int height;
    byte* data;
    // Why the last Load could not open its file, when it failed with TGA_ERR_OPEN.
    DataFileStatus opened;

    tga_t();
    tga_t(char* name);

    int Load(char* name);
    void Reset();
    int Error(int errNum, FILE* strm);
    // What a code of Load or Upload means, in the words the picture loader's messages use.
    const char* ErrorText(int errNum);

    byte* GetRGBA(FILE* strm, int size);
    byte* GetRGB(FILE* strm, int size);
    byte* GetGray(FILE* strm, int size);
    byte* GrabData(FILE* strm, int size);

    int LastError() { return lastError; }
    int Width() { return width; }
    int Height() { return height; }
    int Bits() { return bits; }
    byte* Data() { return data; }
};
