// The menu font image: the Latin-1 glyphs rendered with FreeType into a grid of 32 × 8 cells,
// white glyphs over a soft dark halo, so menu text reads over a bright sky and a dark night.
#include "datagen.h"
#include "tga_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace datagen {

namespace {

// The menu copies only the part of a cell from INSET pixels after its left edge, CELL_W - 8
// pixels wide, and advances the pen by that width; everything of a glyph, halo included, has
// to lie inside this window or it is cut off on screen.
constexpr int CELL_W = 24;
// Menu rows are 22 pixels apart and the lower anchor puts text 23 pixels above the window's
// bottom edge; the menu sets its raster position to the text's top + CELL_H, which must stay
// inside the window or the whole glyph is dropped, so a cell may not be taller than 23 rows.
constexpr int CELL_H = 22;
constexpr int INSET = 4;
constexpr int WINDOW_W = CELL_W - 2 * INSET;
constexpr int COLUMNS = 32;
constexpr int ROWS = 8;

// 15-pixel glyphs fill the 22 rows with room for accents, descenders and the halo. They are
// drawn 1.2 times as wide as the font's own proportions: the fixed 16-pixel advance would
// otherwise leave gaps wider than the letters themselves.
constexpr int PIXEL_HEIGHT = 15;
constexpr int PIXEL_WIDTH = 18;
// Row of the cell (from its top) on which the baseline lies: the lowest row of an 'H'.
// Leaves room above for accented capitals and below for descenders, each with their halo.
constexpr int BASELINE_ROW = 15;

// The halo: fully dark up to HALO_CORE pixels from the ink, fading out by HALO_RADIUS.
constexpr float HALO_CORE = 1.0f;
constexpr float HALO_RADIUS = 3.0f;
constexpr float HALO_OPACITY = 0.85f;
// Ink closer than this to the window's edge would have its halo cut off by a hard line.
constexpr int HALO_MARGIN = int(HALO_RADIUS) - 1;

bool isControl(int c) {
    return c < 32 || (c >= 127 && c < 160);
}

// Glyph coverage of one cell's drawn window, 0..1, WINDOW_W × CELL_H, rows top to bottom.
using Coverage = std::vector<float>;

// Renders byte c into cov. Fails if the font has no glyph for it or the glyph and its halo
// would not fit the window: a font that does not suit the grid must not slip through.
bool renderGlyph(FT_Face face, int c, Coverage& cov) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));  // Latin-1 is Unicode's first 256
    if (index == 0) {
        std::fprintf(stderr, "datagen: font has no glyph for byte %d\n", c);
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        std::fprintf(stderr, "datagen: cannot render byte %d\n", c);
        return false;
    }
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.width == 0 || bm.rows == 0) return true;  // a blank such as the space
    // Each glyph is centred in the window: with a pen that always advances by the full
    // window, that spaces every letter evenly whatever the font's own side bearings are.
    // Centring goes by the solid part of the glyph (at least half covered), which is where
    // the eye sees its edges; faint anti-aliased columns would pull it a pixel aside.
    int first = int(bm.width), last = -1, solidFirst = int(bm.width), solidLast = -1;
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x) {
            const unsigned char v = bm.buffer[int(y) * bm.pitch + int(x)];
            if (v != 0) first = std::min(first, int(x)), last = std::max(last, int(x));
            if (v >= 128)
                solidFirst = std::min(solidFirst, int(x)), solidLast = std::max(solidLast, int(x));
        }
    if (last < 0) return true;
    if (solidLast < 0) solidFirst = first, solidLast = last;
    const int left = (WINDOW_W - (solidLast - solidFirst + 1)) / 2 - solidFirst;
    const int top = BASELINE_ROW + 1 - g->bitmap_top;
    if (left + first < HALO_MARGIN || left + last >= WINDOW_W - HALO_MARGIN || top < HALO_MARGIN ||
        top + int(bm.rows) > CELL_H - HALO_MARGIN) {
        std::fprintf(stderr, "datagen: glyph of byte %d does not fit its cell\n", c);
        return false;
    }
    for (unsigned y = 0; y < bm.rows; ++y) {
        const unsigned char* src = bm.buffer + int(y) * bm.pitch;
        for (int x = first; x <= last; ++x)
            cov[size_t(top + int(y)) * WINDOW_W + size_t(left + x)] = src[x] / 255.0f;
    }
    return true;
}

// Halo strength at every pixel: the strongest ink nearby, weighted by a falloff with distance.
Coverage halo(const Coverage& cov) {
    Coverage out(cov.size(), 0.0f);
    const int r = int(std::ceil(HALO_RADIUS));
    for (int y = 0; y < CELL_H; ++y)
        for (int x = 0; x < WINDOW_W; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= WINDOW_W || sy >= CELL_H) continue;
                    const float ink = cov[size_t(sy) * WINDOW_W + sx];
                    if (ink <= 0.0f) continue;
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    float w = 1.0f;
                    if (d > HALO_CORE) {
                        const float t = std::min(1.0f, (d - HALO_CORE) / (HALO_RADIUS - HALO_CORE));
                        w = 1.0f - t * t * (3.0f - 2.0f * t);
                    }
                    best = std::max(best, ink * w);
                }
            out[size_t(y) * WINDOW_W + x] = best * HALO_OPACITY;
        }
    return out;
}

// White glyph over its dark halo, composited into straight (not premultiplied) RGBA, which is
// what the menu's SRC_ALPHA / ONE_MINUS_SRC_ALPHA blending expects.
void paintCell(Image& img, int c, const Coverage& cov) {
    const Coverage glow = halo(cov);
    const int x0 = (c % COLUMNS) * CELL_W + INSET;
    const int y0 = (c / COLUMNS) * CELL_H;
    for (int y = 0; y < CELL_H; ++y)
        for (int x = 0; x < WINDOW_W; ++x) {
            const float a = cov[size_t(y) * WINDOW_W + x];
            const float g = glow[size_t(y) * WINDOW_W + x];
            const float alpha = a + g * (1.0f - a);
            uint8_t* p = img.at(x0 + x, y0 + y);
            const uint8_t grey = alpha > 0.0f ? uint8_t(std::lround(255.0f * a / alpha)) : 0;
            p[0] = p[1] = p[2] = grey;
            p[3] = uint8_t(std::lround(255.0f * alpha));
        }
}

}  // namespace

bool writeFont(const std::string& dataDir, const std::string& fontFile) {
    if (!makeDirs(dataDir)) return false;
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "datagen: cannot start FreeType\n");
        return false;
    }
    FT_Face face;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "datagen: cannot open font %s\n", fontFile.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    bool ok = FT_Set_Pixel_Sizes(face, PIXEL_WIDTH, PIXEL_HEIGHT) == 0;
    Image img(COLUMNS * CELL_W, ROWS * CELL_H, 4);
    for (int c = 0; ok && c < 256; ++c) {
        if (isControl(c)) continue;  // never printed: left transparent
        Coverage cov(size_t(WINDOW_W) * CELL_H, 0.0f);
        ok = renderGlyph(face, c, cov);
        if (ok) paintCell(img, c, cov);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // Mostly transparent pixels: the run-length form is a fraction of the size.
    return ok && writeTga(dataDir + "/ascii-glow.tga", img, true);
}

}  // namespace datagen
