// The TGA texture loader against files written by ImageMagick and against damaged files.
#include "tgaload.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "gl_context.h"
#include "test_files.h"
#include "textureLimit.h"

using testsupport::readBytes;
using testsupport::run;
using testsupport::writeBytes;

namespace {

std::string dir;

class TgaLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::ensureGLContext();
        dir = testsupport::makeTempDir();
    }

    // Decodes a file the way a load does, without GL: returns the message or "".
    static std::string decode(const std::string& path, image_t* image, tgaFLAG mode) {
        FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        if (!f) return "no file";
        const char* error = tgaDecode(f, image, mode);
        std::fclose(f);
        return error ? error : "";
    }

    static std::vector<unsigned char> textureImage(GLuint id, GLenum format, int w, int h,
                                                   int components) {
        std::vector<unsigned char> pixels(size_t(w) * h * components);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static bool isChecker(const std::vector<unsigned char>& lum) {
        if (lum.size() != 128 * 128) return false;
        for (int j = 0; j < 128; ++j)
            for (int i = 0; i < 128; ++i) {
                const unsigned char expected = ((j ^ i) & 0x10) ? 0 : 255;
                if (lum[j * 128 + i] != expected) return false;
            }
        return true;
    }
};

struct ImCase {
    const char* name;
    const char* options;  // ImageMagick options that shape the file
    const char* raw;      // the raw format ImageMagick reports the pixels in
    int components;
    tgaFLAG mode;
    GLenum colour;
};

// Every decoded pixel equals what ImageMagick reports for the same file. ImageMagick lists
// the rows in the order the file stores them; the loader holds them reversed (its row 0 is
// the last stored row), whatever the descriptor's origin bits claim.
TEST_F(TgaLoad, DecodesEveryPixelAsImageMagickReportsIt) {
    const ImCase cases[] = {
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
    // Odd sizes: odd heights keep a middle row in place, odd widths give rows whose length
    // is not a multiple of four. The plasma picture has runs and noise, so both kinds of
    // run-length packets occur.
    const char* sizes[] = {"37x23", "7x5", "1x1", "130x3"};
    for (const ImCase& c : cases) {
        for (const char* size : sizes) {
            SCOPED_TRACE(std::string(c.name) + " " + size);
            const std::string tga = dir + "/" + c.name + "_" + size + ".tga";
            const std::string raw = tga + ".raw";
            run(std::string("convert -seed 11 -size ") + size +
                " plasma: -fill '#203040' -draw 'rectangle 0,0 3,1' " + c.options + " -depth 8 " +
                tga);
            run(std::string("convert ") + tga + " -depth 8 " + c.raw + ":" + raw);
            const std::vector<unsigned char> stored = readBytes(raw);
            const int w = std::stoi(size), h = std::stoi(std::strchr(size, 'x') + 1);
            const size_t row = size_t(w) * c.components;
            ASSERT_EQ(stored.size(), row * h);
            std::vector<unsigned char> expected;
            for (int y = h - 1; y >= 0; --y)
                expected.insert(expected.end(), stored.begin() + y * row,
                                stored.begin() + (y + 1) * row);

            image_t image;
            ASSERT_EQ(decode(tga, &image, c.mode), "");
            EXPECT_EQ(image.info.components, c.components);
            EXPECT_EQ(image.info.tgaColourType, c.colour);
            ASSERT_EQ(size_t(image.info.bytes), expected.size());
            EXPECT_EQ(0, std::memcmp(image.data, expected.data(), expected.size()));
            tgaFree(&image);

            // The same pixels reach the texture, whatever the row length.
            const GLuint id = tgaLoadAndBind(const_cast<char*>(tga.c_str()), c.mode | tgaNO_MIPMAP);
            const GLenum readFormat = c.colour == GL_LUMINANCE ? GL_LUMINANCE : c.colour;
            const std::vector<unsigned char> texels =
                textureImage(id, readFormat, image.info.width, image.info.height, c.components);
            EXPECT_EQ(texels, expected);
        }
    }
}

// Hand-made files for the exact byte layouts.
std::vector<unsigned char> header(int type, int w, int h, int depth, int idLength = 0) {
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

std::vector<unsigned char> concat(std::vector<unsigned char> a,
                                  const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A header that announces a colour map of `entries` 24-bit entries, followed by the map
// (its entries 1, 2, 3, 4, 5, 6, ...). The map comes before the pixels, which follow it.
std::vector<unsigned char> withColourMap(std::vector<unsigned char> head, int entries) {
    head[1] = 1;
    head[5] = uint8_t(entries);
    head[7] = 24;
    for (int i = 0; i < entries * 3; ++i) head.push_back(uint8_t(i + 1));
    return head;
}

TEST_F(TgaLoad, ByteLayouts) {
    image_t image;

    // A bottom-up file whose first stored pixel is blue: the last row starts with 0, 0, 255.
    std::vector<unsigned char> blue = header(2, 2, 2, 24);
    blue = concat(blue, {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeBytes(dir + "/blue.tga", blue);
    ASSERT_EQ(decode(dir + "/blue.tga", &image, 0), "");
    const unsigned char lastRow[] = {0, 0, 255, 3, 2, 1};
    EXPECT_EQ(0, std::memcmp(image.data + 6, lastRow, 6));
    tgaFree(&image);

    // A 2 × 3 greyscale picture stored as rows A, B, C is held as C, B, A.
    std::vector<unsigned char> grey = concat(header(3, 2, 3, 8), {1, 2, 3, 4, 5, 6});
    writeBytes(dir + "/grey.tga", grey);
    ASSERT_EQ(decode(dir + "/grey.tga", &image, tgaGREY_ALPHA), "");
    const unsigned char flipped[] = {5, 6, 3, 4, 1, 2};
    EXPECT_EQ(0, std::memcmp(image.data, flipped, 6));
    tgaFree(&image);

    // Run packet 0x83: four copies; raw packet 0x00: exactly one pixel.
    std::vector<unsigned char> rle = header(10, 5, 1, 24);
    rle = concat(rle, {0x83, 10, 20, 30, 0x00, 40, 50, 60});
    writeBytes(dir + "/packets.tga", rle);
    ASSERT_EQ(decode(dir + "/packets.tga", &image, 0), "");
    const unsigned char unpacked[] = {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 60, 50, 40};
    EXPECT_EQ(0, std::memcmp(image.data, unpacked, sizeof unpacked));
    tgaFree(&image);

    // A 5-byte image ID is skipped: the same pixels as without it.
    std::vector<unsigned char> withId = concat(header(2, 2, 2, 24, 5), {'i', 'd', 'i', 'd', '!'});
    withId = concat(withId, {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeBytes(dir + "/withid.tga", withId);
    image_t plain;
    ASSERT_EQ(decode(dir + "/withid.tga", &image, 0), "");
    ASSERT_EQ(decode(dir + "/blue.tga", &plain, 0), "");
    EXPECT_EQ(0, std::memcmp(image.data, plain.data, 12));
    tgaFree(&image);
    tgaFree(&plain);
}

// Refused and damaged files: the message in the loader's format, the checker picture in the
// new texture, the cache entry kept, and never a read or write outside a buffer (the
// sanitizer build runs these too).
TEST_F(TgaLoad, RefusedFilesGiveTheCheckerWithTheirMessage) {
    std::vector<unsigned char> truncatedRle = concat(header(10, 64, 64, 24), {0x85, 1, 2, 3});
    std::vector<unsigned char> overrun = concat(header(10, 2, 2, 24), {0xFF, 1, 2, 3});
    std::vector<unsigned char> rawOverrun = header(10, 3, 1, 32);
    rawOverrun = concat(rawOverrun, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<unsigned char> shortRaw = concat(header(2, 4, 4, 24), {1, 2, 3, 4, 5, 6});
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        tgaFLAG mode;
        const char* message;
    } cases[] = {
        {"grey_noflag", concat(header(3, 2, 2, 8), {1, 2, 3, 4}), 0,
         "Must be LUMINANCE or ALPHA greyscale"},
        {"rgb16", concat(header(2, 2, 2, 16), std::vector<unsigned char>(8, 7)), 0,
         "Unsupported RGB format"},
        {"rle16", concat(header(10, 2, 2, 16), {0x83, 1, 2}), 0,
         "Unsupported compressed RGB format"},
        {"mapped", concat(header(1, 2, 2, 8), {0, 0, 0, 0}), 0, "8-bit colour no longer supported"},
        {"mapped_rle", concat(header(9, 2, 2, 8), {0x83, 0}), 0,
         "8-bit colour no longer supported"},
        // Pixels of true colour or grey with a colour map beside them: the map would be taken
        // for the first pixels.
        {"map_beside_rgb24",
         concat(withColourMap(header(2, 2, 2, 24), 2), std::vector<uint8_t>(12, 9)), 0,
         "Unsupported colour map"},
        {"map_beside_rle32", concat(withColourMap(header(10, 2, 2, 32), 4), {0x83, 1, 2, 3, 4}), 0,
         "Unsupported colour map"},
        {"map_beside_grey", concat(withColourMap(header(3, 2, 2, 8), 1), {1, 2, 3, 4}),
         tgaGREY_ALPHA, "Unsupported colour map"},
        {"type0", header(0, 2, 2, 24), 0, "Unsupported image type"},
        {"type11", concat(header(11, 2, 2, 8), {0x83, 0}), tgaGREY_ALPHA, "Unsupported image type"},
        {"grey16", concat(header(3, 2, 2, 16), std::vector<unsigned char>(8, 1)), tgaGREY_ALPHA,
         "Unsupported greyscale format"},
        {"zero_width", header(2, 0, 5, 24), 0, "Bad image size"},
        {"negative_height", concat(header(2, 4, 0x8000, 24), {1, 2, 3}), 0, "Bad image size"},
        {"wide", concat(header(3, 32767, 1, 8), {1, 2, 3, 4}), tgaGREY_ALPHA,
         "Image too large for a texture"},
        {"huge_claim", concat(header(2, 8192, 8192, 32), {1, 2, 3, 4}), 0, "File is truncated"},
        {"huge_rle_claim", concat(header(10, 8192, 8192, 32), {0xFF, 1, 2, 3, 4}), 0,
         "File is truncated"},
        {"short_header", {0, 0, 2, 0, 0}, 0, "File is truncated"},
        {"short_id", concat(header(2, 1, 1, 24, 200), {1, 2, 3}), 0, "File is truncated"},
        {"short_raw", shortRaw, 0, "File is truncated"},
        {"short_rle", truncatedRle, 0, "File is truncated"},
        {"run_overrun", overrun, 0, "Compressed data runs past the image"},
        {"raw_overrun", rawOverrun, 0, "Compressed data runs past the image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/bad_" + c.name + ".tga";
        writeBytes(path, c.bytes);
        testing::internal::CaptureStdout();
        const GLuint id = tgaLoadAndBind(const_cast<char*>(path.c_str()), c.mode);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string(c.message) + " - " + path + "\n");
        EXPECT_TRUE(isChecker(textureImage(id, GL_LUMINANCE, 128, 128, 1)));
        // Cached under its name: the file is not tried again.
        testing::internal::CaptureStdout();
        EXPECT_EQ(tgaLoadAndBind(const_cast<char*>(path.c_str()), c.mode), id);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

// A picture of one colour in run packets of 128 pixels: four bytes per 128 pixels, so a
// small file honestly describes a huge picture.
std::vector<unsigned char> runLengthPicture(int w, int h) {
    std::vector<unsigned char> bytes = header(10, w, h, 24);
    for (int64_t left = int64_t(w) * h; left > 0; left -= 128) {
        const int count = int(std::min<int64_t>(left, 128));
        bytes.insert(bytes.end(), {uint8_t(0x80 | (count - 1)), 40, 120, 200});
    }
    return bytes;
}

long peakKilobytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An 8 MB file describing 16384 × 16384 pixels (768 MB decoded; made into a mipmapped
// texture it had the process peak at 3.5 GB) is refused before its pixels are allocated.
TEST_F(TgaLoad, PictureLargerThanATextureIsRefusedBeforeItsPixels) {
    const std::string path = dir + "/huge_honest.tga";
    const std::vector<unsigned char> bytes = runLengthPicture(16384, 16384);
    ASSERT_EQ(bytes.size(), 18u + 16384u * 16384u / 128u * 4u);
    writeBytes(path, bytes);
    const long before = peakKilobytes();
    testing::internal::CaptureStdout();
    const GLuint id = tgaLoadAndBind(const_cast<char*>(path.c_str()), tgaFREE_DATA);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Image too large for a texture - " + path + "\n");
    EXPECT_TRUE(isChecker(textureImage(id, GL_LUMINANCE, 128, 128, 1)));
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
}

// The longest side is what the GL takes as a texture, capped: a picture of exactly that
// side loads, one pixel more is refused, in either direction.
TEST_F(TgaLoad, SidesUpToTheLargestTexture) {
    const int limit = testsupport::largestPictureSide();
    const struct {
        int w, h;
        bool loads;
    } cases[] = {{limit, 1, true}, {1, limit, true}, {limit + 1, 1, false}, {1, limit + 1, false}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(name);
        const std::string path = dir + "/side_" + name + ".tga";
        writeBytes(path, runLengthPicture(c.w, c.h));
        testing::internal::CaptureStdout();
        const GLuint id = tgaLoadAndBind(const_cast<char*>(path.c_str()), tgaNO_MIPMAP);
        const std::string out = testing::internal::GetCapturedStdout();
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        if (c.loads) {
            EXPECT_EQ(out, "");
            EXPECT_EQ(width, c.w);
        } else {
            EXPECT_EQ(out, "Image too large for a texture - " + path + "\n");
            EXPECT_TRUE(isChecker(textureImage(id, GL_LUMINANCE, 128, 128, 1)));
        }
    }
    // Asked once and kept: the decoder outside a load uses the same bound.
    EXPECT_EQ(textureSideLimit(), limit);
}

// Without tgaNO_MIPMAP the texture gets the whole chain of box-filtered levels, for power of
// two sizes and (scaled to one) for others.
TEST_F(TgaLoad, MipmapChains) {
    for (const char* size : {"64x32", "48x20"}) {
        SCOPED_TRACE(size);
        const std::string path = dir + "/mip" + size + ".tga";
        // Columns alternate black and white, so the smallest level is mid grey.
        run(std::string("convert -size ") + size + " xc: -fx 'i%2' -type TrueColor " + path);
        const GLuint id = tgaLoadAndBind(const_cast<char*>(path.c_str()), 0);
        glBindTexture(GL_TEXTURE_2D, id);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        if (std::string(size) == "64x32") {
            EXPECT_EQ(width, 64);
            EXPECT_EQ(height, 32);
        }
        int last = 0;
        while ((1 << (last + 1)) <= std::max(width, height)) ++last;
        GLint smallest = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_WIDTH, &smallest);
        EXPECT_EQ(smallest, 1);
        unsigned char texel[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, last, GL_RGB, GL_UNSIGNED_BYTE, texel);
        EXPECT_NEAR(texel[0], 128, 24);
    }
}

TEST_F(TgaLoad, MissingFileIsACachedChecker) {
    char path[] = "data/no-such-picture.tga";
    testing::internal::CaptureStdout();
    const GLuint id = tgaLoadAndBind(path, tgaFREE_DATA);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File not found - data/no-such-picture.tga\n");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(isChecker(textureImage(id, GL_LUMINANCE, 128, 128, 1)));
    EXPECT_EQ(tgaLoadAndBind(path, 0), id);
}

// A name that is no picture file says what it is instead: the load's message, and the
// checker in the texture made for that name.
TEST_F(TgaLoad, FilesThatCannotBeOpenedSayWhy) {
    const std::string where = testsupport::makeTempDir();
    ASSERT_EQ(chmod(where.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((where + "/folder.tga").c_str(), 0755), 0);
    ASSERT_EQ(symlink("loop.tga", (where + "/loop.tga").c_str()), 0);
    run("convert -size 4x4 xc:'#ff8000' -type TrueColor " + where + "/locked.tga");
    ASSERT_EQ(chmod((where + "/locked.tga").c_str(), 0), 0);
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"missing.tga", "File not found"},
        {"folder.tga", "File is a directory"},
        {"loop.tga", "File not readable (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = where + "/" + c.name;
        testing::internal::CaptureStdout();
        const GLuint id = tgaLoadAndBind(const_cast<char*>(path.c_str()), tgaFREE_DATA);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string(c.message) + " - " + path + "\n");
        EXPECT_TRUE(isChecker(textureImage(id, GL_LUMINANCE, 128, 128, 1)));
    }
    // Root reads any file: the refusal is met by an ordinary user, in a child that touches
    // no GL (the reading is all that differs).
    const std::string locked = where + "/locked.tga";
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&] {
            image_t image;
            const char* error = tgaReadFile(locked.c_str(), &image, 0);
            std::fputs(error ? error : "read", stdout);
        },
        true);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "File not readable (Permission denied)");
}

// The fallback picture goes into the texture of the file that failed, and only there: a load
// that uploads nothing leaves the bound texture as it was, and the caller keeps the checker.
TEST_F(TgaLoad, FallbackOnlyIntoTheFailingFilesTexture) {
    const std::string missing = dir + "/never-there.tga";
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    const std::vector<unsigned char> grey(4 * 4, 77);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 4, 4, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 grey.data());
    auto untouched = [&] {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, other);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width == 4 && textureImage(other, GL_LUMINANCE, 4, 4, 1) == grey;
    };

    image_t kept;
    std::memset(&kept, 0, sizeof kept);
    testing::internal::CaptureStdout();
    tgaLoad(const_cast<char*>(missing.c_str()), &kept, tgaNO_UPLOAD | tgaGREY_ALPHA);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File not found - " + missing + "\n");
    ASSERT_NE(kept.data, nullptr);
    EXPECT_TRUE(isChecker(std::vector<unsigned char>(kept.data, kept.data + 128 * 128)));
    tgaFree(&kept);
    EXPECT_TRUE(untouched());

    // A texture of its own (tgaLoadAndBind) or the one its caller bound for it (tgaLoad).
    testing::internal::CaptureStdout();
    const GLuint own = tgaLoadAndBind(const_cast<char*>(missing.c_str()), 0);
    EXPECT_NE(own, other);
    EXPECT_TRUE(isChecker(textureImage(own, GL_LUMINANCE, 128, 128, 1)));
    EXPECT_TRUE(untouched());
    glBindTexture(GL_TEXTURE_2D, other);
    tgaLoad(const_cast<char*>(missing.c_str()), &kept, tgaFREE_DATA);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(kept.data, nullptr);
    EXPECT_TRUE(isChecker(textureImage(other, GL_LUMINANCE, 128, 128, 1)));
}

TEST_F(TgaLoad, CacheIsKeyedByTheExactPath) {
    const std::string path = dir + "/cache.tga";
    run("convert -size 4x4 xc:'#ff8000' -type TrueColor " + path);
    const std::string doubled = dir + "//cache.tga";
    const GLuint first = tgaLoadAndBind(const_cast<char*>(path.c_str()), 0);
    // Read once: the second request is served even after the file is gone, and binds nothing.
    std::remove(path.c_str());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(tgaLoadAndBind(const_cast<char*>(path.c_str()), tgaGREY_ALPHA), first);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // Another spelling of the same file is another entry (and here, a missing file).
    testing::internal::CaptureStdout();
    const GLuint second = tgaLoadAndBind(const_cast<char*>(doubled.c_str()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(second, first);
}

TEST_F(TgaLoad, CacheHoldsManyFiles) {
    const std::string path = dir + "/many.tga";
    run("convert -size 2x2 xc:white -type TrueColor " + path);
    std::vector<GLuint> ids;
    for (int i = 0; i < 300; ++i) {
        // Different spellings of one file: 300 distinct cache entries.
        const std::string name = dir + "/" + std::string(size_t(i), '/') + "many.tga";
        ids.push_back(tgaLoadAndBind(const_cast<char*>(name.c_str()), tgaNO_MIPMAP));
    }
    for (int i = 0; i < 300; ++i) {
        const std::string name = dir + "/" + std::string(size_t(i), '/') + "many.tga";
        EXPECT_EQ(tgaLoadAndBind(const_cast<char*>(name.c_str()), 0), ids[size_t(i)]);
    }
}

// The menu keeps its font image: loaded without upload and flipped back to file order.
TEST_F(TgaLoad, KeptImageWithoutUpload) {
    const std::string path = dir + "/kept.tga";
    run("convert -seed 3 -size 9x4 plasma: -alpha set -type TrueColorAlpha -compress RLE " + path);
    image_t image;
    std::memset(&image, 0, sizeof image);
    tgaLoad(const_cast<char*>(path.c_str()), &image, tgaNO_UPLOAD | tgaGREY_ALPHA);
    ASSERT_NE(image.data, nullptr);
    tgaFlipImageData(&image);
    // Back in file order: row 0 is the first stored row, as ImageMagick lists them.
    run("convert " + path + " -depth 8 rgba:" + path + ".raw");
    const std::vector<unsigned char> fileOrder = readBytes(path + ".raw");
    ASSERT_EQ(size_t(image.info.bytes), fileOrder.size());
    EXPECT_EQ(0, std::memcmp(image.data, fileOrder.data(), fileOrder.size()));
    tgaFree(&image);
    EXPECT_EQ(image.data, nullptr);
}

}  // namespace
