// The TGA texture loader: the textures made of files written by ImageMagick and of damaged
// files, the largest sides, mipmaps and the cache (tgadecode_test checks the decoder).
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
#include "tga_files.h"

using testsupport::ImCase;
using testsupport::readBytes;
using testsupport::run;
using testsupport::runLengthPicture;
using testsupport::writeBytes;

namespace {

std::string dir;

class TgaLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::ensureGLContext();
        dir = testsupport::makeTempDir();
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

// Every texel of the texture equals what ImageMagick reports for the same file, whatever
// the row length.
TEST_F(TgaLoad, TexturesHoldEveryPixelAsImageMagickReportsIt) {
    for (const ImCase& c : testsupport::imageMagickCases()) {
        for (const char* size : testsupport::imageMagickSizes()) {
            SCOPED_TRACE(std::string(c.name) + " " + size);
            std::vector<unsigned char> expected;
            int w = 0, h = 0;
            const std::string tga = testsupport::imageMagickPicture(dir, c, size, expected, w, h);
            ASSERT_EQ(expected.size(), size_t(w) * h * c.components);
            const GLuint id = tgaLoadAndBind(const_cast<char*>(tga.c_str()), c.mode | tgaNO_MIPMAP);
            EXPECT_EQ(textureImage(id, c.colour, w, h, c.components), expected);
        }
    }
}

// Refused and damaged files: the message in the loader's format, the checker picture in the
// new texture, the cache entry kept, and never a read or write outside a buffer (the
// sanitizer build runs these too).
TEST_F(TgaLoad, RefusedFilesGiveTheCheckerWithTheirMessage) {
    for (const testsupport::RefusedTga& c : testsupport::refusedTgaFiles()) {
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
