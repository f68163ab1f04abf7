// The menu's text copied a line at a time gives the picture of copying it a glyph at a
// time, to the byte, wherever the text lies and whatever bytes it holds; and each line
// costs one pixel copy.
#include "menu_screen.h"

#include <climits>
#include <dlfcn.h>
#include <functional>

namespace {
// Grows for the whole run and is not reset, so a test takes its value before and after a drawing
// and uses the difference.
int copies = 0;
}

// Every pixel copy to the screen passes through here on its way to the GL, and is counted.
extern "C" void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const void* pixels) {
    using Copy = void (*)(GLsizei, GLsizei, GLenum, GLenum, const void*);
    // RTLD_NEXT finds the definition that comes after this one in the library search order, which
    // is the GL's own. A plain call by name would come straight back here and recurse without end.
    static const Copy real = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "glDrawPixels"));
    ++copies;
    real(width, height, format, type, pixels);
}

namespace menutest {
namespace {

// EITHER drops the checks on whether the text shows and on exactly one copy; the two ways must
// still agree, with at most one copy for the line.
enum Shows { NOTHING, SOMETHING, EITHER };

// x and y are the upper left corner of the first glyph's cell, y counted downwards from the top of
// the window.
struct TextCase {
    const char* name;
    std::string text;
    int x, y;
    Shows shows;
};

// Starts at 1 because a zero byte would end the C string that printOnly receives.
std::string allBytes() {
    std::string s;
    for (int c = 1; c < 256; ++c) s += char(c);
    return s;
}

class Text : public MenuScreen {
protected:
    // Draws over the background in the engine's overlay state; returns the frame and
    // counts the copies.
    template <class Draw>
    Frame frame(Draw draw, int* copiesMade = nullptr, bool blend = true) {
        // The background is itself a glDrawPixels call, so it must be painted before the count is
        // taken.
        paintBackground();
        beginOverlay();
        // Comes after beginOverlay, so that the engine's own state cannot override it.
        if (!blend) glDisable(GL_BLEND);
        const int before = copies;
        draw();
        if (copiesMade) *copiesMade = copies - before;
        endOverlay();
        return readFrame();
    }
    Frame background() {
        paintBackground();
        return readFrame();
    }
};

TEST_F(Text, LinesEqualGlyphByGlyph) {
    // 5003 characters of 16 pixels. Drawn from x = -30000, the first 1875 lie left of the window,
    // the next 40 fill its 640 pixels, and "end" begins at 50000.
    const std::string longText = std::string(5000, 'W') + "end";
    // The positions lie on either side of each edge. Three glyphs are 48 pixels wide, so from x =
    // -48 they end just at the left edge, while from 624 one glyph still fits. A 22-pixel row at y
    // = 458 ends exactly at 480. At INT_MIN + 5, moving x any further left than five pixels would
    // overflow an int.
    const TextCase cases[] = {
        {"plain", "60.00 FPS", 0, 0, SOMETHING},
        {"plain middle", "0h 00m 12s White (LOCAL)", 5, 229, SOMETHING},
        {"Latin-1", "Gr\xfc\xdf\x65 \xe4\xf6\xfc \xc4\xd6\xdc \xe9\xa9\xff\x80\x9f\xa0", 100, 100,
         SOMETHING},
        {"markers", "\xbb Options \xab", 200, 300, SOMETHING},
        {"every byte", allBytes(), -100, 300, SOMETHING},
        {"one pixel off the left", "Left edge", -1, 50, SOMETHING},
        {"part of a glyph off the left", "Left edge", -7, 72, SOMETHING},
        {"one glyph off the left", "Left edge", -16, 94, SOMETHING},
        {"glyphs and a half off the left", "Left edge", -40, 116, SOMETHING},
        {"wholly off the left", "abc", -48, 138, NOTHING},
        {"off the right", "Right edge text", 600, 160, SOMETHING},
        {"touching the right edge", "xyz", 624, 182, SOMETHING},
        {"starting at the right edge", "xyz", 640, 204, NOTHING},
        {"far right", "xyz", 100000, 226, NOTHING},
        {"far left", "xyz", INT_MIN + 5, 248, NOTHING},
        {"a row above the bottom", "Bottom", 300, 457, SOMETHING},
        {"on the bottom edge", "Bottom", 300, 458, EITHER},  // the GL decides, for both
        {"a row off the bottom", "Bottom", 300, 459, NOTHING},
        {"off the bottom", "Bottom", 300, 470, NOTHING},
        {"corner off left and bottom", "Corner", -3, 465, NOTHING},
        {"cut at the top", "Top", 400, -5, SOMETHING},
        {"descenders left at the top", "Typ", 400, -15, SOMETHING},
        {"raster position on the top edge", "Top", 400, -22, NOTHING},
        {"above the top", "Top", 400, -30, NOTHING},
        {"empty", "", 10, 10, NOTHING},
        {"long", longText, -30000, 200, SOMETHING},
    };
    // The pattern is the same each time it is painted, so one reading serves to tell for all cases
    // whether a text left a mark.
    const Frame bg = background();
    for (const TextCase& c : cases) {
        int lineCopies = 0;
        const Frame byLine = frame([&] { printOnly(c.text.c_str(), c.x, c.y); }, &lineCopies);
        const Frame byGlyph = frame([&] { glyphByGlyph(c.text, c.x, c.y); });
        EXPECT_EQ(firstDifference(byLine, byGlyph), "") << c.name;
        if (c.shows != EITHER) {
            // True on both sides when a pixel changed and the case expects it, or when none
            // changed and none should. Without this, two empty pictures would pass as equal.
            EXPECT_EQ(firstDifference(byLine, bg) != "", c.shows == SOMETHING) << c.name;
            if (c.shows == SOMETHING) {
                EXPECT_EQ(lineCopies, 1) << c.name;
            }
        }
        // A line that shows nothing may cost no copy or one.
        EXPECT_LE(lineCopies, 1) << c.name;
    }
}

TEST_F(Text, EntriesWithTheirMarkersEqualGlyphByGlyph) {
    // 800 pixels wide: drawn 12 apart instead (600 pixels) to fit between its markers.
    const std::string wide(50, 'M');
    const struct {
        std::string caption;
        int y;
        bool active;
    } cases[] = {
        {"Multiplayer Server", 100, true},
        {"Multiplayer Server", 122, false},
        {"", 144, true},  // the markers alone
        {"\xc4nderung \xbb\xab", 166, true},
        {wide, 188, true},
        {wide, 210, false},
        {"Exit Game", -10, true},
        {"Exit Game", 470, true},
    };
    for (const auto& c : cases) {
        int lineCopies = 0;
        const Frame byLine =
            frame([&] { menu_drawEntry(c.y, c.caption.c_str(), c.active); }, &lineCopies);
        const Frame byGlyph = frame([&] { entryGlyphByGlyph(c.y, c.caption, c.active); });
        EXPECT_EQ(firstDifference(byLine, byGlyph), "") << c.caption << " at " << c.y;
        // Glyphs drawn closer than their width overlap, and each blends over the one before.
        EXPECT_LE(lineCopies, c.caption == wide ? 52 : 1) << c.caption << " at " << c.y;
    }
    // Without blending the space between a marker and the text would be painted over, so
    // such a line is copied in pieces; still the same picture.
    int lineCopies = 0;
    const Frame byLine = frame([&] { menu_drawEntry(100, "Options", true); }, &lineCopies, false);
    const Frame byGlyph = frame([&] { entryGlyphByGlyph(100, "Options", true); }, nullptr, false);
    EXPECT_EQ(firstDifference(byLine, byGlyph), "");
    EXPECT_EQ(lineCopies, 3);
}

// Whole frames of the engine, copied by line and by glyph.
TEST_F(Text, FramesEqualGlyphByGlyph) {
    const std::vector<const char*> rows = {
        "Resume Game",        "AI Level",          nullptr,          "Restart Game",
        "Single Player",      "Multiplayer Local", "Simulated Game", "Multiplayer Server",
        "Multiplayer Client", "Options",           "Exit Game"};
    myMenuEntry* m = makeMenu("QUORVEL", rows);
    // Eleven rows, the blank one included, and two more for the title.
    ASSERT_EQ(m->elements, 13);

    // lines is the number of copies expected when copying by line. The main menu has ten captions
    // and a title, since the blank row draws nothing, which makes 11.
    const struct {
        const char* name;
        std::function<void()> prepare;
        int lines;
    } scenes[] = {
        {"main menu", [&] { show(m, 6); }, 11},
        {"input box",
         [&] {
             menu_inputBox("Server IP:", 15, recordInput);
             for (char ch : std::string("10.0.0.")) menu_keyb_handler(ch, 0, 0);
         },
         2},
        {"status lines",
         [&] {
             menu_print("60.00 FPS", LEFTUPPER, 0);
             menu_print("0h 00m 12s White (LOCAL)", LEFTLOWER, 0);
             menu_print("0h 00m 09s Black (AI)", RIGHTLOWER, 0);
             menu_print("It's white's turn now", CENTERUPPER, 0);
             menu_print("AI @ Level 1", RIGHTUPPER, 0);
             menu_print("|| PC is thinking ||", CENTERCENTER, 0);
         },
         6},
    };
    GLfloat projection[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (const auto& s : scenes) {
        Frame frames[2];
        int made[2];
        // Pass 0 copies by line and pass 1 by glyph, so the results land in frames[0] and
        // frames[1]. The switch is left on at the end; SetUp clears it for the next test.
        for (int perGlyph = 0; perGlyph < 2; ++perGlyph) {
            menu_copy_per_glyph = perGlyph;
            // Each pass sets its scene up afresh, because the flags that put it on screen are
            // cleared at the end of the pass.
            s.prepare();
            paintBackground();
            const int before = copies;
            menu_drawScene();
            made[perGlyph] = copies - before;
            frames[perGlyph] = readFrame();
            // Keeps the menu or input box of this pass out of the next scene's frame.
            menu_activated = input_is_active = false;
        }
        EXPECT_EQ(firstDifference(frames[0], frames[1]), "") << s.name;
        EXPECT_EQ(made[0], s.lines) << s.name;
        // Shows that the switch really took effect: the main menu must need more than 55 copies by
        // glyph. Otherwise the frames could be equal because both were drawn the same way.
        EXPECT_GT(made[1], 5 * s.lines) << s.name;
    }
    // The frame leaves the caller's state as it found it.
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // Compared bit for bit, so the matrix must be put back exactly and not merely recomputed
    // closely.
    EXPECT_EQ(std::memcmp(projection, after, sizeof after), 0);
    // The starting values differ from the expected ones, so a query that wrote nothing would fail
    // the test.
    GLint alignment = 0, rowLength = -1, mode = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // 4 and 0 are the GL's defaults for unpacking; other values left behind would skew the
    // caller's later pixel and texture uploads.
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(rowLength, 0);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // SetUpTestSuite turned the depth test on, as the game view does, so the overlay has to turn
    // it on again.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
}  // namespace menutest
