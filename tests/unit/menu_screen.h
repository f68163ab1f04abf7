// A 640 x 480 off-screen frame for the menu engine's tests, the engine's state reset between
// tests, test menus and actions that record their calls, and the menu drawn the slow way
// from the layout rules, as the picture the engine's frame must equal.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <algorithm>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Menu.h"
#include "MenuState.h"
#include "MenuText.h"
#include "MenuTree.h"
#include "gl_context.h"

namespace menutest {

constexpr int W = 640;
constexpr int H = 480;
constexpr int ADVANCE = 16;  // the generated font's 24-pixel cells less the 8 not drawn

using Frame = std::vector<unsigned char>;

// Rows index of the actions' calls, in order.
inline std::vector<int>& calls() {
    static std::vector<int> c;
    return c;
}
inline void record(int i) {
    calls().push_back(i);
}
// An action that shows another menu, as the tree's submenu actions do.
inline myMenuEntry*& nextMenu() {
    static myMenuEntry* m = nullptr;
    return m;
}
inline void recordAndShow(int i) {
    calls().push_back(i);
    menu_root = nextMenu();
    menu_activated = true;
}
inline std::vector<std::string>& inputs() {
    static std::vector<std::string> c;
    return c;
}
inline void recordInput(char* text) {
    inputs().push_back(text ? std::string("text:") + text : std::string("null"));
}

class MenuScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::ensureGLContext();
        static GLuint fbo = 0;
        if (fbo == 0) {
            GLuint colour, depth;
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glGenRenderbuffers(1, &colour);
            glBindRenderbuffer(GL_RENDERBUFFER, colour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, W, H);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depth);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
            // The game view leaves the depth test on and the model-view matrix at the
            // identity when it hands the frame to the menu.
            glViewport(0, 0, W, H);
            glEnable(GL_DEPTH_TEST);
            menu_loadFont();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    void SetUp() override {
        menu_init(W, H, false);
        menu_root = nullptr;
        main_menu = nullptr;
        notImplemented = nullptr;
        menu_active_entry = 2;
        menu_activated = false;
        input_is_active = false;
        menu_copy_per_glyph = false;
        menu_return_action = record;
        nextMenu() = nullptr;
        calls().clear();
        inputs().clear();
        while (todo_list) {
            menu_todo* next = todo_list->next;
            std::free(todo_list->text);
            delete todo_list;
            todo_list = next;
        }
    }

    void TearDown() override {
        for (myMenuEntry* m : menus) menu_free(m);
        menu_return_action = returnToGame;
    }

    // A menu built as the tree builds them: the first entry carries the title. A null
    // caption is a blank row.
    myMenuEntry* makeMenu(const char* title, std::vector<const char*> captions,
                          void (*func)(int) = record) {
        myMenuEntry* first = nullptr;
        myMenuEntry* last = nullptr;
        for (const char* caption : captions) {
            last = add_menu_entry(last, caption, func);
            if (!first) first = last;
        }
        first->title = title;
        count_menu_entries(first);
        menus.push_back(first);
        return first;
    }
    void show(myMenuEntry* m, int active = 2) {
        menu_root = m;
        menu_active_entry = active;
        menu_activated = true;
    }

    // A picture with no two neighbouring pixels alike, so that a glyph drawn a pixel off,
    // blended twice or not blended shows.
    static void paintBackground() {
        static Frame pattern;
        if (pattern.empty()) {
            pattern.resize(size_t(W) * H * 4);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    unsigned char* p = &pattern[(size_t(y) * W + x) * 4];
                    p[0] = (unsigned char)(x * 7 + y * 3);
                    p[1] = (unsigned char)((x ^ y) * 5);
                    p[2] = (unsigned char)(x * y + 11 * y);
                    p[3] = 255;
                }
        }
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glWindowPos2i(0, 0);
        glDrawPixels(W, H, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());
        glPopAttrib();
    }

    // The window's rows top to bottom, RGBA.
    static Frame readFrame() {
        Frame raw(size_t(W) * H * 4), frame(raw.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        for (int y = 0; y < H; ++y)
            std::memcpy(&frame[size_t(y) * W * 4], &raw[size_t(H - 1 - y) * W * 4], size_t(W) * 4);
        return frame;
    }
    static const unsigned char* at(const Frame& f, int x, int y) {
        return &f[(size_t(y) * W + x) * 4];
    }
    // Where two frames first differ, for the failure message; "" when equal.
    static std::string firstDifference(const Frame& a, const Frame& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                const size_t px = i / 4;
                return "pixel (" + std::to_string(px % W) + ", " + std::to_string(px / W) +
                       ") channel " + std::to_string(i % 4) + ": " + std::to_string(a[i]) + " vs " +
                       std::to_string(b[i]);
            }
        return "";
    }

    // The engine's own drawing state; the tests check separately that it is left again.
    static void beginOverlay() { menu_enterOverlay(); }
    static void endOverlay() { menu_leaveOverlay(); }

    // Text copied one glyph at a time from the font, every character of it.
    static void glyphByGlyph(const std::string& text, int x, int y, int advance = ADVANCE) {
        for (size_t i = 0; i < text.size(); ++i) menu_draw_char(text[i], x + int(i) * advance, y);
    }
    // The room of a menu's text: the window less the markers either side (19 pixels each).
    static constexpr int ENTRY_ROOM = W - 38;
    // The pen's advance of a line of n glyphs in `room` pixels: the font's where the line
    // fits, the room shared out where it does not, but never closer than 10 pixels.
    static int fitted(size_t n, int room) {
        return int(n) * ADVANCE <= room ? ADVANCE : std::max(10, room / int(n));
    }
    // An entry as the layout rules place it, glyph by glyph.
    static void entryGlyphByGlyph(int y, const std::string& caption, bool active) {
        const int advance = fitted(caption.size(), ENTRY_ROOM);
        const int x = (W - int(caption.size()) * advance) / 2;
        if (active) menu_draw_char(char(187), x - 24 + 5, y);
        glyphByGlyph(caption, x, y, advance);
        if (active) menu_draw_char(char(171), x + int(caption.size()) * advance + 3, y);
    }
    static void filledQuad(const float* c, int l, int t, int r, int b) {
        glColor4fv(c);
        glBegin(GL_QUADS);
        glVertex2i(l, t);
        glVertex2i(r, t);
        glVertex2i(r, b);
        glVertex2i(l, b);
        glEnd();
    }
    // A menu frame from the layout rules: the dimmed window, the panel, the title with its
    // markers at the top and the entries from 44 pixels below it, 22 pixels apart.
    static void referenceMenu(const std::string& title, const std::vector<const char*>& rows,
                              int highlighted, int widestChars) {
        const int elements = int(rows.size()) + 2;
        const int top = (H - elements * 22) / 2;
        const int left = (W - std::min(widestChars * ADVANCE, ENTRY_ROOM)) / 2 - 20;
        beginOverlay();
        filledQuad(menu_shade_40, 0, 0, W, H);
        filledQuad(menu_shade_70, left, top - 20, W - left, H - top + 20);
        entryGlyphByGlyph(top, title, true);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i])
                entryGlyphByGlyph(top + 44 + 22 * int(i), rows[i], int(i) + 2 == highlighted);
        endOverlay();
    }

    // Draws the current menu over the background and checks it against the reference;
    // returns the frame.
    static Frame drawnLikeReference(const std::string& title, const std::vector<const char*>& rows,
                                    int highlighted, int widestChars) {
        paintBackground();
        menu_drawScene();
        const Frame drawn = readFrame();
        paintBackground();
        referenceMenu(title, rows, highlighted, widestChars);
        EXPECT_EQ(firstDifference(drawn, readFrame()), "") << title;
        return drawn;
    }

    std::vector<myMenuEntry*> menus;
};

}  // namespace menutest
