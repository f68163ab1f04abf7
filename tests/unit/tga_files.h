// TGA files for the decoder's and the loader's tests: pictures written by ImageMagick with
// the pixels it reports for them, hand-made headers, and damaged files with the message
// each must be refused with.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_files.h"
#include "tgaload.h"

namespace testsupport {

struct ImCase {
    const char* name;
    const char* options;  // ImageMagick options that shape the file
    const char* raw;      // the raw format ImageMagick reports the pixels in
    int components;
    tgaFLAG mode;
    GLenum colour;
};

inline const std::vector<ImCase>& imageMagickCases() {
    static const std::vector<ImCase> cases = {
        {"rgb24", "-type TrueColor -compress None", "rgb", 3, 0, GL_RGB},
        {"rgb24_rle", "-type TrueColor -compress RLE", "rgb", 3, 0, GL_RGB},
        {"rgba32", "-alpha set -channel A -fx 'i/w' +channel -type TrueColorAlpha -compress None",
         "rgba", 4, 0, GL_RGBA},
        {"rgba32_rle",
         "-alpha set -channel A -fx 'j/h' +channel -type TrueColorAlpha -compress RLE", "rgba", 4,
         0, GL_RGBA},
        {"grey8_alpha", "-colorspace gray -type Grayscale", "gray", 1, tgaGREY_ALPHA, GL_ALPHA},
        {"grey8_lum", "-colorspace gray -type Grayscale", "gray", 1,
         tgaGREY_ALPHA | tgaGREY_LUMINANCE, GL_LUMINANCE},
        {"rgb24_id", "-set comment 'an image id' -type TrueColor -compress None", "rgb", 3, 0,
         GL_RGB},
        {"rgb24_rle_id", "-set comment abcde -type TrueColor -compress RLE", "rgb", 3, 0, GL_RGB},
    };
    return cases;
}

// Odd sizes: odd heights keep a middle row in place, odd widths give rows whose length is
// not a multiple of four. The plasma picture has runs and noise, so both kinds of
// run-length packets occur.
inline const std::vector<const char*>& imageMagickSizes() {
    static const std::vector<const char*> sizes = {"37x23", "7x5", "1x1", "130x3"};
    return sizes;
}

// A picture of case c and the given size, written by ImageMagick into dir; returns its
// path, and in `expected` the pixels ImageMagick reports for it in the order the loader
// holds them. ImageMagick lists the rows in the order the file stores them; the loader
// holds them reversed (its row 0 is the last stored row), whatever the descriptor's origin
// bits claim.
inline std::string imageMagickPicture(const std::string& dir, const ImCase& c, const char* size,
                                      std::vector<unsigned char>& expected, int& w, int& h) {
    const std::string tga = dir + "/" + c.name + "_" + size + ".tga";
    const std::string raw = tga + ".raw";
    run(std::string("convert -seed 11 -size ") + size +
        " plasma: -fill '#203040' -draw 'rectangle 0,0 3,1' " + c.options + " -depth 8 " + tga);
    run(std::string("convert ") + tga + " -depth 8 " + c.raw + ":" + raw);
    const std::vector<unsigned char> stored = readBytes(raw);
    w = std::stoi(size);
    h = std::stoi(std::strchr(size, 'x') + 1);
    const size_t row = size_t(w) * c.components;
    expected.clear();
    if (stored.size() != row * h) return tga;
    for (int y = h - 1; y >= 0; --y)
        expected.insert(expected.end(), stored.begin() + y * row, stored.begin() + (y + 1) * row);
    return tga;
}

// Hand-made files for the exact byte layouts.
inline std::vector<unsigned char> tgaHeader(int type, int w, int h, int depth, int idLength = 0) {
    return {uint8_t(idLength),
            0,
            uint8_t(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            uint8_t(w & 0xff),
            uint8_t((w >> 8) & 0xff),
            uint8_t(h & 0xff),
            uint8_t((h >> 8) & 0xff),
            uint8_t(depth),
            0};
}

inline std::vector<unsigned char> concat(std::vector<unsigned char> a,
                                         const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A header that announces a colour map of `entries` 24-bit entries, followed by the map
// (its entries 1, 2, 3, 4, 5, 6, ...). The map comes before the pixels, which follow it.
inline std::vector<unsigned char> withColourMap(std::vector<unsigned char> head, int entries) {
    head[1] = 1;
    head[5] = uint8_t(entries);
    head[7] = 24;
    for (int i = 0; i < entries * 3; ++i) head.push_back(uint8_t(i + 1));
    return head;
}

struct RefusedTga {
    const char* name;
    std::vector<unsigned char> bytes;
    tgaFLAG mode;
    const char* message;
};

// Files the decoder refuses, each with its message.
inline std::vector<RefusedTga> refusedTgaFiles() {
    std::vector<unsigned char> truncatedRle = concat(tgaHeader(10, 64, 64, 24), {0x85, 1, 2, 3});
    std::vector<unsigned char> overrun = concat(tgaHeader(10, 2, 2, 24), {0xFF, 1, 2, 3});
    std::vector<unsigned char> rawOverrun = tgaHeader(10, 3, 1, 32);
    rawOverrun = concat(rawOverrun, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<unsigned char> shortRaw = concat(tgaHeader(2, 4, 4, 24), {1, 2, 3, 4, 5, 6});
    return {
        {"grey_noflag", concat(tgaHeader(3, 2, 2, 8), {1, 2, 3, 4}), 0,
         "Must be LUMINANCE or ALPHA greyscale"},
        {"rgb16", concat(tgaHeader(2, 2, 2, 16), std::vector<unsigned char>(8, 7)), 0,
         "Unsupported RGB format"},
        {"rle16", concat(tgaHeader(10, 2, 2, 16), {0x83, 1, 2}), 0,
         "Unsupported compressed RGB format"},
        {"mapped", concat(tgaHeader(1, 2, 2, 8), {0, 0, 0, 0}), 0,
         "8-bit colour no longer supported"},
        {"mapped_rle", concat(tgaHeader(9, 2, 2, 8), {0x83, 0}), 0,
         "8-bit colour no longer supported"},
        // Pixels of true colour or grey with a colour map beside them: the map would be taken
        // for the first pixels.
        {"map_beside_rgb24",
         concat(withColourMap(tgaHeader(2, 2, 2, 24), 2), std::vector<uint8_t>(12, 9)), 0,
         "Unsupported colour map"},
        {"map_beside_rle32", concat(withColourMap(tgaHeader(10, 2, 2, 32), 4), {0x83, 1, 2, 3, 4}),
         0, "Unsupported colour map"},
        {"map_beside_grey", concat(withColourMap(tgaHeader(3, 2, 2, 8), 1), {1, 2, 3, 4}),
         tgaGREY_ALPHA, "Unsupported colour map"},
        {"type0", tgaHeader(0, 2, 2, 24), 0, "Unsupported image type"},
        {"type11", concat(tgaHeader(11, 2, 2, 8), {0x83, 0}), tgaGREY_ALPHA,
         "Unsupported image type"},
        {"grey16", concat(tgaHeader(3, 2, 2, 16), std::vector<unsigned char>(8, 1)), tgaGREY_ALPHA,
         "Unsupported greyscale format"},
        {"zero_width", tgaHeader(2, 0, 5, 24), 0, "Bad image size"},
        {"negative_height", concat(tgaHeader(2, 4, 0x8000, 24), {1, 2, 3}), 0, "Bad image size"},
        {"wide", concat(tgaHeader(3, 32767, 1, 8), {1, 2, 3, 4}), tgaGREY_ALPHA,
         "Image too large for a texture"},
        {"huge_claim", concat(tgaHeader(2, 8192, 8192, 32), {1, 2, 3, 4}), 0, "File is truncated"},
        {"huge_rle_claim", concat(tgaHeader(10, 8192, 8192, 32), {0xFF, 1, 2, 3, 4}), 0,
         "File is truncated"},
        {"short_header", {0, 0, 2, 0, 0}, 0, "File is truncated"},
        {"short_id", concat(tgaHeader(2, 1, 1, 24, 200), {1, 2, 3}), 0, "File is truncated"},
        {"short_raw", shortRaw, 0, "File is truncated"},
        {"short_rle", truncatedRle, 0, "File is truncated"},
        {"run_overrun", overrun, 0, "Compressed data runs past the image"},
        {"raw_overrun", rawOverrun, 0, "Compressed data runs past the image"},
    };
}

// A picture of one colour in run packets of 128 pixels: four bytes per 128 pixels, so a
// small file honestly describes a huge picture.
inline std::vector<unsigned char> runLengthPicture(int w, int h) {
    std::vector<unsigned char> bytes = tgaHeader(10, w, h, 24);
    for (int64_t left = int64_t(w) * h; left > 0; left -= 128) {
        const int count = int(std::min<int64_t>(left, 128));
        bytes.insert(bytes.end(), {uint8_t(0x80 | (count - 1)), 40, 120, 200});
    }
    return bytes;
}

}  // namespace testsupport
