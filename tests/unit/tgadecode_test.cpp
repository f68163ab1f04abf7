// The TGA decoder, without GL: every pixel of files written by ImageMagick, the exact byte
// layouts, and the refusal of damaged files with their message before a byte of their
// pixels is allocated.
#include "tgaload.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "test_files.h"
#include "textureLimit.h"
#include "tga_files.h"

using testsupport::concat;
using testsupport::ImCase;
using testsupport::runLengthPicture;
using testsupport::tgaHeader;
using testsupport::writeBytes;

namespace {

std::string dir;

class TgaDecode : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = testsupport::makeTempDir(); }

    // Decodes a file the way a load does: returns the message or "".
    static std::string decode(const std::string& path, image_t* image, tgaFLAG mode) {
        FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        if (!f) return "no file";
        const char* error = tgaDecode(f, image, mode);
        std::fclose(f);
        return error ? error : "";
    }
};

// Every decoded pixel equals what ImageMagick reports for the same file, in the loader's
// row order.
TEST_F(TgaDecode, EveryPixelAsImageMagickReportsIt) {
    for (const ImCase& c : testsupport::imageMagickCases()) {
        for (const char* size : testsupport::imageMagickSizes()) {
            SCOPED_TRACE(std::string(c.name) + " " + size);
            std::vector<unsigned char> expected;
            int w = 0, h = 0;
            const std::string tga = testsupport::imageMagickPicture(dir, c, size, expected, w, h);
            ASSERT_EQ(expected.size(), size_t(w) * h * c.components);

            image_t image;
            ASSERT_EQ(decode(tga, &image, c.mode), "");
            EXPECT_EQ(image.info.width, w);
            EXPECT_EQ(image.info.height, h);
            EXPECT_EQ(image.info.components, c.components);
            EXPECT_EQ(image.info.tgaColourType, c.colour);
            ASSERT_EQ(size_t(image.info.bytes), expected.size());
            EXPECT_EQ(0, std::memcmp(image.data, expected.data(), expected.size()));
            tgaFree(&image);
        }
    }
}

TEST_F(TgaDecode, ByteLayouts) {
    image_t image;

    // A bottom-up file whose first stored pixel is blue: the last row starts with 0, 0, 255.
    std::vector<unsigned char> blue = tgaHeader(2, 2, 2, 24);
    blue = concat(blue, {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeBytes(dir + "/blue.tga", blue);
    ASSERT_EQ(decode(dir + "/blue.tga", &image, 0), "");
    const unsigned char lastRow[] = {0, 0, 255, 3, 2, 1};
    EXPECT_EQ(0, std::memcmp(image.data + 6, lastRow, 6));
    tgaFree(&image);

    // A 2 × 3 greyscale picture stored as rows A, B, C is held as C, B, A.
    std::vector<unsigned char> grey = concat(tgaHeader(3, 2, 3, 8), {1, 2, 3, 4, 5, 6});
    writeBytes(dir + "/grey.tga", grey);
    ASSERT_EQ(decode(dir + "/grey.tga", &image, tgaGREY_ALPHA), "");
    const unsigned char flipped[] = {5, 6, 3, 4, 1, 2};
    EXPECT_EQ(0, std::memcmp(image.data, flipped, 6));
    tgaFree(&image);

    // Run packet 0x83: four copies; raw packet 0x00: exactly one pixel.
    std::vector<unsigned char> rle = tgaHeader(10, 5, 1, 24);
    rle = concat(rle, {0x83, 10, 20, 30, 0x00, 40, 50, 60});
    writeBytes(dir + "/packets.tga", rle);
    ASSERT_EQ(decode(dir + "/packets.tga", &image, 0), "");
    const unsigned char unpacked[] = {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 60, 50, 40};
    EXPECT_EQ(0, std::memcmp(image.data, unpacked, sizeof unpacked));
    tgaFree(&image);

    // A 5-byte image ID is skipped: the same pixels as without it.
    std::vector<unsigned char> withId =
        concat(tgaHeader(2, 2, 2, 24, 5), {'i', 'd', 'i', 'd', '!'});
    withId = concat(withId, {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeBytes(dir + "/withid.tga", withId);
    image_t plain;
    ASSERT_EQ(decode(dir + "/withid.tga", &image, 0), "");
    ASSERT_EQ(decode(dir + "/blue.tga", &plain, 0), "");
    EXPECT_EQ(0, std::memcmp(image.data, plain.data, 12));
    tgaFree(&image);
    tgaFree(&plain);
}

// Refused and damaged files: the decoder names what is wrong, holds no pixels, and never
// reads or writes outside a buffer (the sanitizer build runs these too).
TEST_F(TgaDecode, RefusedFilesNameWhatIsWrong) {
    for (const testsupport::RefusedTga& c : testsupport::refusedTgaFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/bad_" + c.name + ".tga";
        writeBytes(path, c.bytes);
        image_t image;
        EXPECT_EQ(decode(path, &image, c.mode), c.message);
        EXPECT_EQ(image.data, nullptr);
    }
}

long peakKilobytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Without a GL to ask, the longest side is the fixed cap: a picture of exactly that side
// decodes, one pixel more is refused before its pixels are allocated, in either direction;
// and an 8 MB file describing 16384 × 16384 pixels (768 MB decoded) costs nothing.
TEST_F(TgaDecode, SidesUpToTheCap) {
    ASSERT_EQ(textureSideLimit(), TEXTURE_SIDE_CAP);
    const int cap = TEXTURE_SIDE_CAP;
    const struct {
        int w, h;
        bool decodes;
    } cases[] = {{cap, 1, true},
                 {1, cap, true},
                 {cap + 1, 1, false},
                 {1, cap + 1, false},
                 {16384, 16384, false}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(name);
        const std::string path = dir + "/side_" + name + ".tga";
        writeBytes(path, runLengthPicture(c.w, c.h));
        const long before = peakKilobytes();
        image_t image;
        const std::string error = decode(path, &image, 0);
        if (c.decodes) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(image.info.width, c.w);
            EXPECT_EQ(image.info.height, c.h);
            ASSERT_NE(image.data, nullptr);
            // Every pixel is the run's colour, turned from B, G, R into R, G, B.
            const unsigned char rgb[3] = {200, 120, 40};
            bool same = true;
            for (int i = 0; i < image.info.bytes && same; i += 3)
                same = std::memcmp(image.data + i, rgb, 3) == 0;
            EXPECT_TRUE(same);
            tgaFree(&image);
        } else {
            EXPECT_EQ(error, "Image too large for a texture");
            EXPECT_EQ(image.data, nullptr);
            EXPECT_LT(peakKilobytes() - before, 64 * 1024);
        }
    }
}

}  // namespace
