// The generated smoke sprites, loaded the way the smoke effect loads them, and the board's
// per-square overlay, decoded the way the board loads it.
#include "gltga.h"
#include "tgaload.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gl_context.h"

namespace {

TEST(SmokeSprites, LoadAndUploadWithSoftRoundEdges) {
    testsupport::ensureGLContext();
    std::vector<std::vector<unsigned char>> seen;
    for (const char* file :
         {"data/worlds/livingRoom/smoke01.tga", "data/worlds/livingRoom/smoke02.tga",
          "data/worlds/livingRoom/smoke03.tga"}) {
        SCOPED_TRACE(file);
        std::string name = file;
        glTga_t sprite;
        const int id = sprite.GenId();
        // The sprite reader knows no run-length form and opens the file for update.
        ASSERT_EQ(sprite.Load(&name[0], id, 0), 1) << "error " << sprite.LastError();
        ASSERT_EQ(sprite.Bits(), 32);  // the puff's shape lives in the alpha channel
        const int w = sprite.Width(), h = sprite.Height();
        const unsigned char* px = sprite.Data();

        // Drawn with linear filtering and repeat wrapping: any alpha on the border would
        // show as the sprite's square edge, or bleed in from the opposite side.
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(px[(size_t(x)) * 4 + 3], 0) << "row 0, column " << x;
            ASSERT_EQ(px[(size_t(h - 1) * w + x) * 4 + 3], 0) << "last row, column " << x;
        }
        for (int y = 0; y < h; ++y) {
            ASSERT_EQ(px[(size_t(y) * w) * 4 + 3], 0) << "column 0, row " << y;
            ASSERT_EQ(px[(size_t(y) * w + w - 1) * 4 + 3], 0) << "last column, row " << y;
        }
        // A visible puff, light enough for the fire colour that multiplies it.
        const unsigned char* mid = px + (size_t(h / 2) * w + w / 2) * 4;
        EXPECT_GT(mid[3], 128);
        EXPECT_GT(mid[0], 192);
        seen.emplace_back(px, px + size_t(w) * h * 4);

        EXPECT_EQ(sprite.Upload(1), 1);  // power-of-two sizes, as the upload demands
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

TEST(BoardOverlay, IsAGreyColourPictureWithADarkerRim) {
    // The board multiplies its squares' colour by it. A greyscale file would load as alpha,
    // which changes nothing on the unblended ring.
    FILE* f = std::fopen("data/2nd_texture.tga", "rb");
    ASSERT_NE(f, nullptr);
    image_t overlay = {};
    const char* error = tgaDecode(f, &overlay, tgaGREY_ALPHA);
    std::fclose(f);
    ASSERT_EQ(error, nullptr) << error;
    ASSERT_EQ(overlay.info.tgaColourType, GLenum(GL_RGB));
    const int n = overlay.info.width;
    auto grey = [&](int x, int y) {
        const unsigned char* p = overlay.data + (size_t(y) * n + x) * 3;
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
        return int(p[0]);
    };
    EXPECT_EQ(grey(n / 2, n / 2), 255);
    for (auto [x, y] : {std::pair{0, n / 2}, {n - 1, n / 2}, {n / 2, 0}, {n / 2, n - 1}})
        EXPECT_LT(grey(x, y), 140) << x << "," << y;
    EXPECT_EQ(grey(3, 17), grey(n - 4, n - 18));  // the same rim on every side
    tgaFree(&overlay);
}

}  // namespace
