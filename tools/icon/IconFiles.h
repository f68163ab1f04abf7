// The icon's files: PNG pictures, a Windows .ico holding several sizes, the plain bitmaps
// the Windows installer shows, and the X11 window icon the Linux program carries.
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

// The pictures as an X11 window icon (the _NET_WM_ICON property): for each its width and
// height, then its pixels as 0xAARRGGBB, rows from the top; as the text of a C array's
// initialiser, which the Linux program compiles in.
std::vector<uint8_t> encodeWindowIcon(const std::vector<Picture>& pictures);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace icon
