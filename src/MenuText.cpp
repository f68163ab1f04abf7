// The menu's text. Glyphs are cut from the font image in client memory; since one pixel
// copy to the screen costs tens of microseconds under a software renderer however small it
// is, each line is composed side by side in one buffer and copied at once. The picture is
// the one that copying the glyphs one at a time gives.
#include "MenuText.h"
#include "MenuState.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <climits>
#include <cstring>
#include <vector>

bool menu_copy_per_glyph = false;

namespace {

// The highlight markers, » and « in Latin-1.
constexpr unsigned char MARKER_LEFT = 187;
constexpr unsigned char MARKER_RIGHT = 171;
constexpr unsigned char CURSOR = '_';
// Only the middle of a font cell is drawn: from this many pixels after its left edge, as
// many pixels short of its right edge.
constexpr int CELL_INSET = 4;

struct Glyph {
    unsigned char c;
    int x;
};

// The line being built and its composed pixels; both only ever grow, so a frame of text
// allocates nothing once the longest line has been seen.
std::vector<Glyph> line;
std::vector<unsigned char> pixels;

bool fontUsable() {
    return menu_p.data != nullptr && menu_advance() > 0 && menu_char_height > 0;
}

// Where the glyph of byte c starts in the font image, whose rows are stored bottom first.
int glyphRow(unsigned char c) {
    return (7 - c / 32) * menu_char_height;
}
int glyphColumn(unsigned char c) {
    return (c % 32) * menu_char_width + CELL_INSET;
}

// A copy whose raster position lies outside the window draws nothing at all, so a glyph
// starting left of the window is dropped whole, not cut. Glyphs starting at or beyond the
// right edge are left out too: they would draw nothing visible.
void addGlyph(unsigned char c, long long x) {
    if (x >= 0 && x < menu_screenw) line.push_back({c, int(x)});
}

// Adds the glyphs of text from x on, `advance` apart; returns where the pen stops.
long long addText(const char* text, long long x, int advance) {
    const size_t length = std::strlen(text);
    size_t i = x < 0 ? size_t((-x + advance - 1) / advance) : 0;
    for (; i < length; ++i) {
        const long long at = x + (long long)i * advance;
        if (at >= menu_screenw) break;
        line.push_back({static_cast<unsigned char>(text[i]), int(at)});
    }
    return x + (long long)length * advance;
}

bool hasAlpha(GLenum format) {
    return format == GL_RGBA || format == GL_ALPHA || format == GL_LUMINANCE_ALPHA;
}

// Whether transparent pixels copied into the space between two glyphs leave the screen
// exactly as it was, so that glyphs apart from each other (the highlight markers) can
// still share one copy.
bool gapsInvisible() {
    if (!hasAlpha(menu_p.info.tgaColourType) || !glIsEnabled(GL_BLEND) ||
        glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST))
        return false;
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha, equationRgb, equationAlpha;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
    return srcRgb == GL_SRC_ALPHA && srcAlpha == GL_SRC_ALPHA && dstRgb == GL_ONE_MINUS_SRC_ALPHA &&
           dstAlpha == GL_ONE_MINUS_SRC_ALPHA && equationRgb == GL_FUNC_ADD &&
           equationAlpha == GL_FUNC_ADD;
}

// Composes glyphs g[0 .. n-1] (left to right, none overlapping) and copies them with one
// transfer at the current raster position, which is that of g[0].
void copyRun(const Glyph* g, size_t n) {
    const int advance = menu_advance();
    const int height = menu_char_height;
    const int components = menu_p.info.components;
    const int width = g[n - 1].x - g[0].x + advance;
    const size_t rowBytes = size_t(width) * components;
    const size_t glyphBytes = size_t(advance) * components;
    const size_t fontRowBytes = size_t(menu_p.info.width) * components;
    if (pixels.size() < rowBytes * height) pixels.resize(rowBytes * height);

    for (int r = 0; r < height; ++r) {
        unsigned char* out = pixels.data() + size_t(r) * rowBytes;
        size_t filled = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t at = size_t(g[k].x - g[0].x) * components;
            std::memset(out + filled, 0, at - filled);
            const unsigned char* in = menu_p.data + size_t(glyphRow(g[k].c) + r) * fontRowBytes +
                                      size_t(glyphColumn(g[k].c)) * components;
            std::memcpy(out + at, in, glyphBytes);
            filled = at + glyphBytes;
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, menu_p.info.tgaColourType, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Draws the line built so far with its top at y and empties it.
void drawLine(int y) {
    const long long rasterY = (long long)y + menu_char_height;
    // A raster position above or below the window drops every glyph of the line.
    if (line.empty() || rasterY < 0 || rasterY > menu_screenh) {
        line.clear();
        return;
    }
    if (menu_copy_per_glyph) {
        for (const Glyph& g : line) menu_draw_char(char(g.c), g.x, y);
        line.clear();
        return;
    }
    // The bottom edge itself is decided by the GL's arithmetic, as for each single glyph.
    glRasterPos2i(line[0].x, int(rasterY));
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid) {
        line.clear();
        return;
    }
    int bridge = -1;  // gapsInvisible(), asked at the first gap
    const int advance = menu_advance();
    size_t first = 0;
    while (first < line.size()) {
        size_t end = first + 1;
        for (; end < line.size(); ++end) {
            const int gap = line[end].x - (line[end - 1].x + advance);
            if (gap < 0) break;  // overlapping glyphs blend one after the other
            if (gap > 0) {
                if (bridge < 0) bridge = gapsInvisible();
                if (!bridge) break;
            }
        }
        if (first > 0) glRasterPos2i(line[first].x, int(rasterY));
        copyRun(&line[first], end - first);
        first = end;
    }
    line.clear();
}

}  // namespace

void menu_draw_char(char c, int startx, int starty) {
    if (!fontUsable() || starty > INT_MAX - menu_char_height) return;
    const unsigned char b = static_cast<unsigned char>(c);
    glRasterPos2i(startx, starty + menu_char_height);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, menu_p.info.width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, glyphRow(b));
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, glyphColumn(b));
    glDrawPixels(menu_advance(), menu_char_height, menu_p.info.tgaColourType, GL_UNSIGNED_BYTE,
                 menu_p.data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

void printOnly(const char* text, int xx, int yy) {
    menu_printSpaced(text, xx, yy, menu_advance());
}

void menu_printSpaced(const char* text, int xx, int yy, int advance) {
    if (text == nullptr || !fontUsable()) return;
    addText(text, xx, advance);
    drawLine(yy);
}

void menu_printInput(const char* text, int xx, int yy) {
    if (text == nullptr || !fontUsable()) return;
    addGlyph(CURSOR, addText(text, xx, menu_advance()));
    drawLine(yy);
}

void menu_drawEntry(int yy, const char* caption, bool active) {
    if (caption == nullptr || !fontUsable()) return;
    const size_t length = std::strlen(caption);
    const int advance = menu_lineAdvance(length, menu_entryRoom());
    const long long x = (menu_screenw - (long long)length * advance) / 2;
    if (active) addGlyph(MARKER_LEFT, x - menu_char_width + 5);
    const long long pen = addText(caption, x, advance);
    if (active) addGlyph(MARKER_RIGHT, pen + 3);
    drawLine(yy);
}
