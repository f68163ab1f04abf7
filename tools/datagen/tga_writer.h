// Writes TGA files: uncompressed (type 2/3) or run-length (type 10/11), bottom-up rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;             // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels;  // rows top to bottom, channels in R, G, B(, A) order

    Image() = default;
    Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}
    uint8_t* at(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
};

// Writes the picture as the usual bottom-up TGA (the picture's bottom row is stored first).
// rle selects the run-length form; it is only allowed for 3 and 4 channels, as the game's
// loader decodes run-length true colour only.
bool writeTga(const std::string& path, const Image& image, bool rle);

}  // namespace datagen
