// The TGA image classes: error codes, pixel order and the upload into a GL texture.
#include "gltga.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Filled by SetUpTestSuite before the first test and shared by all of them, so every file name has
// to be distinct unless a test means to overwrite. The directory goes away through the exit
// handler that makeTempDir registers.
std::string dir;

class TgaImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::ensureGLContext();
        dir = testsupport::makeTempDir();
    }
};

// Builds the 18-byte TGA header with 16-bit sides stored low byte first: 8192 becomes 0x00, 0x20,
// and 65535 is the largest side that fits. idLength only sets the length byte; the caller appends
// the ID bytes itself, before the pixels.
std::vector<unsigned char> header(int type, int w, int h, int depth, int idLength = 0,
                                  int mapType = 0) {
    return {uint8_t(idLength),
            uint8_t(mapType),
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
            uint8_t(w >> 8),
            uint8_t(h & 0xff),
            uint8_t(h >> 8),
            uint8_t(depth),
            0};
}

// Takes the header by value and grows that copy by pixelBytes copies of fill. With pixelBytes 0
// the bytes are written just as given, which the truncated cases use. A failed write marks the
// test as failed, but the path is still returned.
std::string writeFile(const std::string& name, std::vector<unsigned char> head, size_t pixelBytes,
                      unsigned char fill = 0) {
    const std::string path = dir + "/" + name;
    head.resize(head.size() + pixelBytes, fill);
    writeBytes(path, head);
    return path;
}

// Load takes a non-const char*, though it must not write through this one. The pointer lives only
// as long as the string: a temporary such as dir + "/x.tga" lasts to the end of the full
// expression, so it covers the call but must not be kept.
char* cstr(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// Rows come in file order, pixels with the first and third byte swapped, as ImageMagick
// reports them for its own files.
TEST_F(TgaImage, PixelsMatchImageMagick) {
    const struct {
        const char* options;
        const char* raw;
        int bits;
        GLenum format;
    } cases[] = {
        {"-type TrueColor", "rgb", 24, GL_RGB},
        {"-alpha set -channel A -fx 'i/w' +channel -type TrueColorAlpha", "rgba", 32, GL_RGBA},
        {"-colorspace gray -type Grayscale", "gray", 8, GL_ALPHA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const std::string path = dir + "/im_" + c.raw + ".tga";
        // The fixed seed makes the plasma repeatable, and compression is off because run-length
        // files are refused with 1001. An assertion inside run() leaves only run(), so after a
        // failed convert the test goes on and stops at a later check.
        run(std::string("convert -seed 5 -size 16x8 plasma: ") + c.options +
            " -compress None -depth 8 " + path);
        // The expected pixels are read back from the written TGA, not from the plasma source, so
        // both sides decode the same bytes.
        run("convert " + path + " -depth 8 " + c.raw + ":" + path + ".raw");
        const std::vector<unsigned char> expected = readBytes(path + ".raw");
        glTga_t image;
        ASSERT_EQ(image.Load(cstr(path)), 1);
        EXPECT_EQ(image.Bits(), c.bits);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(GLenum(image.internal), c.format);
        // Guards the memcmp below against reading past a short raw file. For the 24-bit case this
        // is 16 * 8 * 24 / 8 = 384 bytes.
        ASSERT_EQ(expected.size(), size_t(16 * 8 * c.bits / 8));
        EXPECT_EQ(0, std::memcmp(image.Data(), expected.data(), expected.size()));
        image.Reset();
    }
}

TEST_F(TgaImage, ThirtyTwoBitUploadReleasesThePixels) {
    std::vector<unsigned char> bytes = header(2, 64, 32, 32);
    // Stored as blue, green, red, alpha: 10, 20, 30, 40 has to come out as 30, 20, 10, 40, with
    // alpha left in place.
    for (int i = 0; i < 64 * 32; ++i) bytes.insert(bytes.end(), {10, 20, 30, 40});
    writeBytes(dir + "/rgba.tga", bytes);
    glTga_t image;
    image.Id(image.GenId());
    ASSERT_EQ(image.Load(cstr(dir + "/rgba.tga")), 1);
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 32);
    const unsigned char first[] = {30, 20, 10, 40};
    EXPECT_EQ(0, std::memcmp(image.Data(), first, 4));
    EXPECT_EQ(image.format, GLenum(GL_RGBA));
    EXPECT_EQ(image.internal, GL_RGBA);
    EXPECT_EQ(image.Upload(1), 1);
    EXPECT_EQ(image.Data(), nullptr);

    // The texture holds the pixels with the defaults: linear filters, repeat wrapping.
    glBindTexture(GL_TEXTURE_2D, GLuint(image.Id()));
    // Four-byte texels make each row 256 bytes, a multiple of the default pack alignment, so
    // glGetTexImage adds no padding and 8192 bytes are enough.
    std::vector<unsigned char> texels(64 * 32 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // ASSERT stops at the first wrong texel instead of reporting up to 2048 of them.
    for (int i = 0; i < 64 * 32; ++i) ASSERT_EQ(0, std::memcmp(&texels[i * 4], first, 4)) << i;
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    // A second upload has nothing to send.
    EXPECT_EQ(image.Upload(1), 1004);
}

TEST_F(TgaImage, LoadResults) {
    std::vector<unsigned char> withId = header(2, 2, 2, 24, 4);
    withId.insert(withId.end(), {9, 9, 9, 9});
    // 4 x 4 pixels of 3 bytes need 48 bytes; with 47 the file is a single byte short.
    std::vector<unsigned char> cut = header(2, 4, 4, 24);
    cut.resize(cut.size() + 47, 1);
    // A colour map is refused even when the type is 2. The 8192 case claims 268435456 bytes but
    // holds 16, so it fails as truncated, while 65535 x 65535 x 4 no longer fits in 32 bits and is
    // refused for its size.
    const struct {
        std::string path;
        int result;
        int error;
    } cases[] = {
        {writeFile("grey.tga", header(3, 8, 8, 8), 64), 1, 0},
        {writeFile("type2_grey.tga", header(2, 8, 8, 8), 64), 1, 0},
        {writeFile("rle.tga", header(10, 8, 8, 24), 64 * 3), 0, 1001},
        {writeFile("mapped.tga", header(1, 8, 8, 8, 0, 1), 64), 0, 1001},
        {writeFile("mapped_type2.tga", header(2, 8, 8, 24, 0, 1), 64 * 3), 0, 1001},
        {writeFile("rgb16.tga", header(2, 8, 8, 16), 64 * 2), 0, 1002},
        {writeFile("cut.tga", cut, 0), 0, 1003},
        {writeFile("short_header.tga", {0, 0, 2, 0, 0, 0, 0}, 0), 0, 1003},
        {writeFile("huge.tga", header(2, 8192, 8192, 32), 16), 0, 1003},
        {writeFile("too_large.tga", header(2, 65535, 65535, 32), 16), 0, 1006},
        {dir + "/missing.tga", 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tga_t image;
        EXPECT_EQ(image.Load(cstr(c.path)), c.result);
        EXPECT_EQ(image.LastError(), c.error);
        if (c.error == 1003) {
            EXPECT_EQ(image.Data(), nullptr);
        }
        // Reset also runs after refused loads, so it has to accept an object that holds no pixels.
        image.Reset();
    }

    // A 4-byte ID field is skipped.
    writeBytes(dir + "/id.tga", [&] {
        std::vector<unsigned char> b = withId;
        for (int i = 0; i < 12; ++i) b.push_back(uint8_t(i));
        return b;
    }());
    // The same 12 pixel bytes without an ID. If the ID were read as pixels, the other picture
    // would start with 9, 9, 9 and the comparison would fail.
    std::vector<unsigned char> noId = header(2, 2, 2, 24);
    for (int i = 0; i < 12; ++i) noId.push_back(uint8_t(i));
    writeBytes(dir + "/noid.tga", noId);
    tga_t a, b;
    ASSERT_EQ(a.Load(cstr(dir + "/id.tga")), 1);
    ASSERT_EQ(b.Load(cstr(dir + "/noid.tga")), 1);
    EXPECT_EQ(0, std::memcmp(a.Data(), b.Data(), 12));
    a.Reset();
    b.Reset();
}

// A name that cannot be opened keeps its code, and the reason goes with it: a folder was
// once read as a file and reported cut short.
TEST_F(TgaImage, OpenFailuresSayWhy) {
    const std::string folder = dir + "/folder.tga";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const struct {
        std::string path;
        const char* said;
    } cases[] = {{folder, "File is a directory"}, {dir + "/nothing.tga", "File not found"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        glTga_t image;
        EXPECT_EQ(image.Load(cstr(c.path)), 0);
        EXPECT_EQ(image.LastError(), TGA_ERR_OPEN);
        EXPECT_STREQ(image.ErrorText(image.LastError()), c.said);
    }
}

TEST_F(TgaImage, UploadSizesAndFormats) {
    // Upload wants both sides to be powers of two from 1 to 1024, and one bad side is enough for
    // 1005. Load is less strict: every one of these files loads, even the one of width 0.
    const struct {
        int w, h;
        int result;
    } cases[] = {{100, 64, 1005}, {1024, 1024, 1}, {2048, 2, 1005}, {1, 1, 1}, {0, 4, 1005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string path =
            writeFile("size_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".tga",
                      header(3, c.w, c.h, 8), size_t(c.w) * c.h, 77);
        glTga_t image;
        image.Id(image.GenId());
        ASSERT_EQ(image.Load(cstr(path)), 1);
        EXPECT_EQ(image.Upload(1), c.result);
        // A refused upload keeps the pixels; an accepted one released them.
        EXPECT_EQ(image.Data() == nullptr, c.result == 1);
        image.Reset();
    }

    const std::string grey = writeFile("lum.tga", header(3, 4, 4, 8), 16, 200);
    glTga_t image;
    // The optional arguments set the texture id and override format only; internal stays GL_ALPHA.
    // No upload follows, so 7 need not name an existing texture.
    ASSERT_EQ(image.Load(cstr(grey), 7, GL_LUMINANCE), 1);
    EXPECT_EQ(image.internal, GL_ALPHA);
    EXPECT_EQ(image.format, GLenum(GL_LUMINANCE));
    EXPECT_EQ(image.Id(), 7);
    image.Reset();

    // CheckSize needs no loaded picture and answers 0 or 1 for a single side, not an error code.
    glTga_t sizes;
    EXPECT_EQ(sizes.CheckSize(0), 0);
    EXPECT_EQ(sizes.CheckSize(3), 0);
    EXPECT_EQ(sizes.CheckSize(1), 1);
    EXPECT_EQ(sizes.CheckSize(1024), 1);
    EXPECT_EQ(sizes.CheckSize(2048), 0);
}

// Loading again into an object that holds pixels replaces them (no leak under LSan); a
// failed load leaves it holding none, whatever size the failing header claimed, so that
// nothing reads the old block as the new picture.
TEST_F(TgaImage, ReloadReplacesOrReleasesThePixels) {
    const std::string a = writeFile("reload_a.tga", header(3, 2, 2, 8), 4, 1);
    const std::string b = writeFile("reload_b.tga", header(3, 4, 4, 8), 16, 2);
    glTga_t image;
    image.Id(image.GenId());
    ASSERT_EQ(image.Load(cstr(a)), 1);
    ASSERT_EQ(image.Load(cstr(b)), 1);
    EXPECT_EQ(image.Width(), 4);
    // The last byte of the 4 x 4 picture lies beyond the 4 bytes that the first picture needed, so
    // this also shows that the block was replaced by a larger one.
    EXPECT_EQ(image.Data()[15], 2);

    const struct {
        std::string path;
        int error;
    } failures[] = {
        {dir + "/reload_missing.tga", 1000},
        {writeFile("reload_rle.tga", header(10, 64, 64, 24), 64 * 64 * 3), 1001},
        {writeFile("reload_16bit.tga", header(2, 64, 64, 16), 64 * 64 * 2), 1002},
        {writeFile("reload_cut.tga", header(2, 64, 64, 32), 100), 1003},
        {writeFile("reload_wide.tga", header(3, 16384, 1, 8), 16384), 1006},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        // Each round starts from a good load; otherwise the later failures would begin with the
        // empty object left by the previous one.
        ASSERT_EQ(image.Load(cstr(a)), 1);
        EXPECT_EQ(image.Load(cstr(f.path)), 0);
        EXPECT_EQ(image.LastError(), f.error);
        EXPECT_EQ(image.Data(), nullptr);
        // A 64 x 64 header has a size that Upload accepts, so the missing pixels alone must stop
        // it from sending the old 4-byte block as a larger picture.
        EXPECT_EQ(image.Upload(1), 1004);
    }
    image.Reset();
}

// The longest side is what the GL takes as a texture, capped: a picture of exactly that
// side loads, one pixel more is refused before its pixels are read, in either direction.
TEST_F(TgaImage, SidesUpToTheLargestTexture) {
    const int limit = testsupport::largestPictureSide();
    const struct {
        int w, h;
        int result, error;
    } cases[] = {
        {limit, 1, 1, 0}, {1, limit, 1, 0}, {limit + 1, 1, 0, 1006}, {1, limit + 1, 0, 1006}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(name);
        // The refused files are complete too, so 1006 can come only from the side and not from
        // missing data. Strips one pixel wide or high keep them small.
        const std::string path =
            writeFile("side_" + name + ".tga", header(3, c.w, c.h, 8), size_t(c.w) * c.h, 5);
        glTga_t image;
        EXPECT_EQ(image.Load(cstr(path)), c.result);
        EXPECT_EQ(image.LastError(), c.error);
        EXPECT_EQ(image.Data() != nullptr, c.result == 1);
        image.Reset();
    }
    EXPECT_EQ(textureSideLimit(), limit);
}

// Images are opened read-only, so a file the process may read but not write still loads.
TEST_F(TgaImage, ReadOnlyFileLoads) {
    const std::string path = writeFile("readonly.tga", header(3, 2, 2, 8), 4, 9);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // mkdtemp creates the directory with mode 0700, which would keep the child's other user from
    // reaching the file at all.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // Root may write any file, so the check runs as an unprivileged user in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // From root, setuid changes the real user id as well, and that is the one access() checks
        // below. When the tests run as an ordinary user, the id stays and mode 0444 alone denies
        // writing.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
        if (access(path.c_str(), W_OK) == 0) _exit(4);  // the check would prove nothing
        tga_t image;
        // _exit skips the exit handlers and the test framework's shutdown inherited from the
        // parent. The status tells the outcomes apart: 0 loaded, 1 load failed, 3 user not
        // changed, 4 file still writable.
        _exit(image.Load(cstr(path)) == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
