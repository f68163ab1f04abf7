// The icon's files: PNG through libpng, and the .ico container written by hand.
#include "IconFiles.h"

#include <png.h>

#include <cstdio>

namespace icon {

namespace {

// The write callback that encodePng hands to libpng. The io pointer is the vector being filled, so
// the PNG grows in memory as libpng emits chunks of it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Low byte first, whatever the machine's own byte order: 0x1234 goes out as 34 12. Bits above the
// sixteenth are dropped.
void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A bitmap entry of an .ico: the header, the colour rows bottom-up in BGRA, and the
// one-bit mask (set where the picture is fully transparent), each mask row padded to
// four bytes. The header's height counts both, hence twice the picture's.
std::vector<uint8_t> encodeBitmap(const Picture& p) {
    const int n = p.size;
    // One bit per pixel, rounded up to whole 32-bit words: 48 pixels need two words, so 8 bytes a
    // row.
    const int maskRow = (n + 31) / 32 * 4;
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, uint32_t(n));
    put32(out, uint32_t(2 * n));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // no compression
    // Colour and mask bytes together, without the header: a picture of 16 gives 1024 + 64 = 1088.
    put32(out, uint32_t(n * n * 4 + maskRow * n));
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const uint8_t* c = &p.rgba[(size_t(y) * n + x) * 4];
            out.insert(out.end(), {c[2], c[1], c[0], c[3]});
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskRow), 0);
        // The leftmost pixel is the highest bit of its byte, so x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < n; ++x)
            if (p.rgba[(size_t(y) * n + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

// Returns an empty vector on failure. The picture must hold size * size pixels of four bytes, top
// row first.
std::vector<uint8_t> encodePng(const Picture& picture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, as info stays null when png could not be created.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        // Whatever was already appended to out is dropped, so a caller never gets half a PNG.
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(picture.size), png_uint_32(picture.size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.size; ++y)
        png_write_row(png, &picture.rgba[size_t(y) * picture.size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pictures are encoded before the directory is written, because each directory entry states
// the length and position of its image.
std::vector<uint8_t> encodeIco(const std::vector<Picture>& pictures) {
    std::vector<std::vector<uint8_t>> images;
    for (const Picture& p : pictures)
        images.push_back(p.size >= 256 ? encodePng(p) : encodeBitmap(p));
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, unsigned(pictures.size()));
    // Images start after the 6-byte header and 16 bytes per entry, at 54 for three pictures. Each
    // entry then moves the offset on by its image's length.
    uint32_t offset = uint32_t(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int n = pictures[i].size;
        out.push_back(uint8_t(n >= 256 ? 0 : n));  // 0 stands for 256
        out.push_back(uint8_t(n >= 256 ? 0 : n));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, uint32_t(images[i].size()));
        put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    // Must keep the order of the entries, since their offsets were summed in that order.
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

// Takes three bytes per pixel in RGB order, top row first and without padding between rows.
std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint8_t>& rgb) {
    // A width of 5 has 15 bytes of colour and is rounded up to 16.
    const int row = (width * 3 + 3) / 4 * 4;  // rows padded to four bytes
    const uint32_t pixels = uint32_t(row * height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 14 + 40 + pixels);
    put32(out, 0);
    put32(out, 14 + 40);  // where the pixels start
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));  // positive: rows from the bottom
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixels);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = &rgb[(size_t(y) * width + x) * 3];
            out.insert(out.end(), {c[2], c[1], c[0]});
        }
        out.insert(out.end(), size_t(row - width * 3), 0);
    }
    return out;
}

// Writes text, not binary: for each picture its size twice, then its pixels row by row as
// 0xAARRGGBB numbers. Opaque orange (255, 128, 0) becomes 0xffff8000. Every number ends in a
// comma, so pictures can follow one another in a single list.
std::vector<uint8_t> encodeWindowIcon(const std::vector<Picture>& pictures) {
    std::string text;
    // Each pixel takes 11 characters and the closing null, which fits.
    char number[16];
    for (const Picture& p : pictures) {
        text += std::to_string(p.size) + ", " + std::to_string(p.size) + ",\n";
        for (int y = 0; y < p.size; ++y) {
            for (int x = 0; x < p.size; ++x) {
                const uint8_t* c = &p.rgba[(size_t(y) * p.size + x) * 4];
                std::snprintf(number, sizeof number, "0x%02x%02x%02x%02x,", c[3], c[0], c[1], c[2]);
                text += number;
            }
            text += "\n";
        }
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Empty input counts as failure, so an empty result from encodePng is reported here too, though
// the file has by then been created or truncated.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the condition so that it runs even after a short write. Its result
    // matters because buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok && !bytes.empty();
}

}  // namespace icon
