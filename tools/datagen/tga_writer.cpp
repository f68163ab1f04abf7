// Writes TGA files: uncompressed or run-length true colour, uncompressed greyscale.
#include "tga_writer.h"

#include <cstdio>

namespace datagen {

namespace {

void putPixel(std::vector<uint8_t>& out, const uint8_t* p, int channels) {
    if (channels == 1) {
        out.push_back(p[0]);
        return;
    }
    out.push_back(p[2]);  // TGA stores B, G, R(, A)
    out.push_back(p[1]);
    out.push_back(p[0]);
    if (channels == 4) out.push_back(p[3]);
}

bool samePixel(const uint8_t* a, const uint8_t* b, int channels) {
    for (int c = 0; c < channels; ++c)
        if (a[c] != b[c]) return false;
    return true;
}

// Run-length packets never cross a row, which is what most writers do and keeps every
// packet within one scan line.
void encodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width, int channels) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 &&
               samePixel(row + (x + run) * channels, row + x * channels, channels))
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | (run - 1)));
            putPixel(out, row + x * channels, channels);
            x += run;
            continue;
        }
        int raw = 1;
        while (x + raw < width && raw < 128) {
            const uint8_t* p = row + (x + raw) * channels;
            if (x + raw + 1 < width && samePixel(p, p + channels, channels)) break;
            ++raw;
        }
        out.push_back(uint8_t(raw - 1));
        for (int i = 0; i < raw; ++i) putPixel(out, row + (x + i) * channels, channels);
        x += raw;
    }
}

}  // namespace

bool writeTga(const std::string& path, const Image& image, bool rle) {
    const int c = image.channels;
    if (image.width <= 0 || image.height <= 0 || image.width > 65535 || image.height > 65535 ||
        (c != 1 && c != 3 && c != 4) || (rle && c == 1) ||
        image.pixels.size() != size_t(image.width) * image.height * c) {
        std::fprintf(stderr, "datagen: bad image for %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> out;
    out.reserve(18 + image.pixels.size() + image.pixels.size() / 64);
    const uint8_t type = c == 1 ? 3 : (rle ? 10 : 2);
    // The header's 18 bytes a few fields to a line, where the formatter would put one a line.
    // clang-format off
    const uint8_t header[18] = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                uint8_t(image.width & 0xff), uint8_t(image.width >> 8),
                                uint8_t(image.height & 0xff), uint8_t(image.height >> 8),
                                uint8_t(c * 8), uint8_t(c == 4 ? 8 : 0)};
    // clang-format on
    out.insert(out.end(), header, header + 18);
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.at(0, y);
        if (rle) {
            encodeRow(out, row, image.width, c);
        } else {
            for (int x = 0; x < image.width; ++x) putPixel(out, row + x * c, c);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace datagen
