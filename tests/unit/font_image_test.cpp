// The generated menu font, read with the game's loader and cut into glyphs with the same
// arithmetic the menu uses to copy them to the screen.
#include "tgaload.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

class MenuFont : public ::testing::Test {
protected:
    static image_t font;
    static int cw, ch;

    // Loaded as the menu loads it: decoded (rows reversed like every texture), then
    // reversed once more so the rows are in file order, bottom of the picture first.
    static void SetUpTestSuite() {
        FILE* f = std::fopen("data/ascii-glow.tga", "rb");
        ASSERT_NE(f, nullptr) << "data/ascii-glow.tga";
        const char* error = tgaDecode(f, &font, tgaNO_UPLOAD | tgaGREY_ALPHA);
        std::fclose(f);
        ASSERT_EQ(error, nullptr) << error;
        tgaFlipImageData(&font);
        cw = font.info.width / 32;
        ch = font.info.height / 8;
    }
    static void TearDownTestSuite() { tgaFree(&font); }

    // Pixel (x, y) of byte c's cell as it appears on screen, x from the cell's left edge,
    // y from its top. The menu skips (7 - c / 32) cell rows of the bottom-first image and
    // draws the first row it copies at the bottom of the glyph.
    static const unsigned char* cellPixel(int c, int x, int y) {
        const int row = (7 - c / 32) * ch + (ch - 1 - y);
        const int col = (c % 32) * cw + x;
        return font.data + (size_t(row) * font.info.width + col) * 4;
    }
    // The window the menu copies: from 4 pixels in, cell width - 8 wide.
    static const unsigned char* drawn(int c, int x, int y) { return cellPixel(c, x + 4, y); }
    static int drawnWidth() { return cw - 8; }

    // The glyph body, as opposed to its dark halo: at least half covered by white, that is
    // colour times alpha (the white that blending puts on screen) at least half.
    static bool ink(int c, int x, int y) {
        const unsigned char* p = drawn(c, x, y);
        return p[0] * p[3] >= 128 * 255;
    }
    static bool hasInk(int c) {
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < drawnWidth(); ++x)
                if (ink(c, x, y)) return true;
        return false;
    }
    static int lowestInkRow(int c) {
        for (int y = ch - 1; y >= 0; --y)
            for (int x = 0; x < drawnWidth(); ++x)
                if (ink(c, x, y)) return y;
        return -1;
    }
    static int inkInRow(int c, int y) {
        int n = 0;
        for (int x = 0; x < drawnWidth(); ++x) n += ink(c, x, y);
        return n;
    }
};

image_t MenuFont::font = {};
int MenuFont::cw = 0;
int MenuFont::ch = 0;

TEST_F(MenuFont, FitsTheMenuGrid) {
    // Straight alpha for the halo blending; 24-pixel cells for the 16-pixel advance.
    EXPECT_EQ(font.info.components, 4);
    EXPECT_EQ(font.info.width % 32, 0);
    EXPECT_EQ(font.info.height % 8, 0);
    EXPECT_EQ(cw, 24);
    // Rows are 22 pixels apart, and text anchored to the window's bottom starts 23 pixels
    // above it; the menu's raster position is the text's top plus the cell height, and a
    // position below the window drops the whole glyph. So 22 or 23, no more.
    EXPECT_GE(ch, 22);
    EXPECT_LE(ch, 23);
}

TEST_F(MenuFont, GlyphsWhereTheMenuLooksForThem) {
    const std::string text = "AW09";
    for (unsigned char c : text) EXPECT_TRUE(hasInk(c)) << "byte " << int(c);
    // The highlight markers and the German letters.
    for (int c : {187, 171, 223, 196, 214, 220, 228, 246, 252, 233})
        EXPECT_TRUE(hasInk(c)) << "byte " << c;

    // Blanks and control bytes leave their whole cell transparent.
    for (int c = 0; c < 256; ++c) {
        if (!(c < 33 || (c >= 127 && c <= 160))) continue;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                ASSERT_EQ(cellPixel(c, x, y)[3], 0) << "byte " << c << " at " << x << "," << y;
    }
}

TEST_F(MenuFont, NothingInTheColumnsTheMenuSkips) {
    // Only the middle of a cell is copied; a glyph or halo reaching into the four columns
    // either side would be cut off by a hard edge on screen.
    for (int c = 0; c < 256; ++c)
        for (int y = 0; y < ch; ++y)
            for (int x : {0, 1, 2, 3, cw - 4, cw - 3, cw - 2, cw - 1})
                ASSERT_EQ(cellPixel(c, x, y)[3], 0) << "byte " << c << " at " << x << "," << y;
}

TEST_F(MenuFont, UprightWithOneBaseline) {
    // 'L' has its stem on the left and its bar at the bottom.
    const int L = 'L';
    const int bottom = lowestInkRow(L);
    int top = 0;
    while (top < ch && inkInRow(L, top) == 0) ++top;
    ASSERT_LT(top, bottom);
    EXPECT_GT(inkInRow(L, bottom), 2 * inkInRow(L, top));
    int left = 0, right = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < drawnWidth(); ++x)
            (x < drawnWidth() / 2 ? left : right) += ink(L, x, y);
    EXPECT_GT(left, right);

    // Letters from every row of the grid that holds letters sit on the same line.
    for (int c : {int('E'), int('H'), int('a'), int('x'), 196, 201, 220, 228, 235})
        EXPECT_EQ(lowestInkRow(c), bottom) << "byte " << c;
    EXPECT_GT(lowestInkRow('g'), bottom);
}

TEST_F(MenuFont, CentredInTheDrawnWindow) {
    // The pen advances by exactly the window's width, so a glyph off centre would crowd one
    // neighbour and leave a gap to the other.
    for (int c : {int('H'), int('W'), int('O'), int('0'), int('n'), 196}) {
        int first = drawnWidth(), last = -1;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < drawnWidth(); ++x)
                if (ink(c, x, y)) first = std::min(first, x), last = std::max(last, x);
        ASSERT_GE(last, first) << "byte " << c;
        EXPECT_LE(std::abs(first - (drawnWidth() - 1 - last)), 1) << "byte " << c;
    }
}

TEST_F(MenuFont, ReadableOverBrightAndDarkScenes) {
    // Blended as the menu blends (source alpha, one minus source alpha), each glyph keeps a
    // dark outline over white and a bright body over black.
    for (int c : {int('A'), int('e'), int('W'), int('1'), 187, 223}) {
        int darkest = 255, brightest = 0;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < drawnWidth(); ++x) {
                const unsigned char* p = drawn(c, x, y);
                const int a = p[3];
                darkest = std::min(darkest, (p[1] * a + 255 * (255 - a)) / 255);
                brightest = std::max(brightest, p[1] * a / 255);
            }
        EXPECT_LT(darkest, 96) << "byte " << c << " over white";
        EXPECT_GT(brightest, 200) << "byte " << c << " over black";
    }
}

}  // namespace
