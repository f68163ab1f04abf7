// The icon's files: PNG pictures, a Windows .ico holding several sizes, and the plain
// bitmaps the Windows installer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// A square RGBA picture, rows from the top, straight alpha.
struct Picture {
    int size = 0;
    std::vector<uint8_t> rgba;
};

// The picture as a PNG file's bytes (no time stamp: the same picture gives the same bytes).
std::vector<uint8_t> encodePng(const Picture& picture);

// The pictures as one .ico file's bytes: up to 128 pixels as 32-bit bitmaps with their
// transparency mask, which every version of Windows reads; 256 pixels as PNG, which keeps
// the file small and which Windows reads from Vista on.
std::vector<uint8_t> encodeIco(const std::vector<Picture>& pictures);

// An RGB picture (rows from the top, 3 bytes a pixel) as a 24-bit Windows bitmap file's
// bytes.
std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint8_t>& rgb);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace icon
