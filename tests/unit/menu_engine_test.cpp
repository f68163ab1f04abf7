// The menu engine: the entry lists, the layout on the screen, the highlight, activation,
// keys, mouse, the input box and the queued status texts, with the generated font.
#include "menu_screen.h"

#include <cmath>
#include <unistd.h>

#include "test_files.h"

namespace menutest {
namespace {

using Engine = MenuScreen;

TEST_F(Engine, FontLoadedAsTheCopiesExpectIt) {
    // Blending and colour material as the set-up leaves them.
    GLint src = 0, dst = 0, face = 0, mode = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &mode);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(face, GL_FRONT);
    EXPECT_EQ(mode, GL_DIFFUSE);

    ASSERT_EQ(menu_p.info.width, 768);
    ASSERT_EQ(menu_p.info.height, 176);
    EXPECT_EQ(menu_char_width, 24);
    EXPECT_EQ(menu_char_height, 22);
    // Rows back in the file's order: the loader's picture (top row first, for texturing)
    // upside down once more.
    image_t loaded = {};
    FILE* f = std::fopen("data/ascii-glow.tga", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(tgaDecode(f, &loaded, tgaNO_UPLOAD | tgaGREY_ALPHA), nullptr);
    std::fclose(f);
    const size_t row = 768 * 4;
    int differing = 0;
    for (int y = 0; y < 176; ++y)
        differing += std::memcmp(menu_p.data + y * row, loaded.data + (175 - y) * row, row) != 0;
    tgaFree(&loaded);
    EXPECT_EQ(differing, 0);
    // So the cells of the grid's top row (bytes 0 to 31) are the last in memory: the band
    // of 'A' (grid row 2) has ink, the band of the blank grid row 1 (' ', 33 to 63 are
    // punctuation) at the same place has none.
    auto alphaIn = [](int c) {
        int sum = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 24; ++x)
                sum +=
                    menu_p.data[(size_t((7 - c / 32) * 22 + y) * 768 + (c % 32) * 24 + x) * 4 + 3];
        return sum;
    };
    EXPECT_GT(alphaIn('A'), 1000);
    EXPECT_EQ(alphaIn(' '), 0);
}

TEST_F(Engine, GlyphCopyPutsTheCellUprightAtItsPlace) {
    // Unblended, every pixel of the copied block is the font's own.
    for (int c : {int('L'), int('g'), 223, 187}) {
        paintBackground();
        beginOverlay();
        glDisable(GL_BLEND);
        menu_draw_char(char(c), 101, 57);
        endOverlay();
        const Frame f = readFrame();
        int mismatches = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < ADVANCE; ++x) {
                // The block's top row on screen is the last of the cell's rows in memory.
                const int row = (7 - c / 32) * 22 + (21 - y);
                const int col = (c % 32) * 24 + 4 + x;
                mismatches += std::memcmp(at(f, 101 + x, 57 + y),
                                          menu_p.data + (size_t(row) * 768 + col) * 4, 4) != 0;
            }
        EXPECT_EQ(mismatches, 0) << "byte " << c;
        // Nothing outside the block: the pattern's pixel left of it and below it.
        paintBackground();
        const Frame bg = readFrame();
        EXPECT_EQ(std::memcmp(at(f, 100, 60), at(bg, 100, 60), 4), 0);
        EXPECT_EQ(std::memcmp(at(f, 105, 79), at(bg, 105, 79), 4), 0);
    }
}

struct CountCase {
    const char* title;
    std::vector<const char*> captions;
    int elements;
    int widthChars;
};

TEST_F(Engine, CountsRowsAndWidth) {
    const CountCase cases[] = {
        {"Seven", {"One", "Two", "Three", "Four", "Five", "Six", "Seven!"}, 9, 6},
        {"A long title of a menu", {"Yes", "No"}, 4, 22},
        {"T", {"Resume", nullptr, "Restart Game"}, 5, 12},
        // A message menu: one entry with the title and no caption; its panel covers the title.
        {"Network Error! (press return)", {nullptr}, 2, 29},
    };
    for (const CountCase& c : cases) {
        myMenuEntry* m = makeMenu(c.title, c.captions);
        EXPECT_EQ(m->elements, c.elements) << c.title;
        EXPECT_EQ(m->width, c.widthChars * ADVANCE) << c.title;
        int n = 0;
        for (myMenuEntry* e = m; e; e = e->next, ++n)
            if (e != m) {
                EXPECT_EQ(e->elements, -1);
            }
        EXPECT_EQ(n, int(c.captions.size()));
    }
}

TEST_F(Engine, SevenEntryMenuLaidOutRowByRow) {
    const std::vector<const char*> rows = {
        "Single Player",      "Multiplayer Local", "Simulated Game", "Multiplayer Server",
        "Multiplayer Client", "Options",           "Exit Game"};
    myMenuEntry* m = makeMenu("QUORVEL", rows);
    ASSERT_EQ(m->elements, 9);
    show(m, 4);
    EXPECT_EQ(menu_top(), 141);  // (480 - 9 * 22) / 2
    // Title at 141 and entries at 185, 207, ..., 317, as the slow reference places them.
    const Frame drawn = drawnLikeReference("QUORVEL", rows, 4, 18);

    // The panel: the pattern dimmed by black at 0.4, then covered by (0.7, 0.7, 0.8) at 0.4.
    paintBackground();
    const Frame bg = readFrame();
    const int left = (W - 18 * ADVANCE) / 2 - 20;
    for (auto [x, y] : {std::pair{left + 2, 130}, {W - left - 3, 330}, {left + 10, 300}}) {
        const float shade[3] = {0.7f, 0.7f, 0.8f};
        for (int k = 0; k < 3; ++k) {
            const float dimmed = at(bg, x, y)[k] * 0.6f;
            EXPECT_NEAR(at(drawn, x, y)[k], dimmed * 0.6f + 255 * shade[k] * 0.4f, 1.5)
                << x << "," << y << " channel " << k;
        }
    }
    // Outside the panel only the dimming.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(at(drawn, left - 2, 200)[k], at(bg, left - 2, 200)[k] * 0.6f, 1.5);

    // The same picture whatever the scene leaves switched on: the world's lights, back-face
    // culling (the y-down projection turns the panels' winding) and a texture.
    paintBackground();
    const GLfloat texel[4] = {0, 0, 0, 0};
    GLuint dark;
    glGenTextures(1, &dark);
    glBindTexture(GL_TEXTURE_2D, dark);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_FLOAT, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_CULL_FACE, GL_TEXTURE_2D}) glEnable(cap);
    menu_drawScene();
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_CULL_FACE, GL_TEXTURE_2D}) glDisable(cap);
    glDeleteTextures(1, &dark);
    EXPECT_TRUE(readFrame() == drawn);

    // The markers: left and right of the highlighted entry (row 4 at y = 229), and only
    // there: moving the highlight to row 3 (y = 207) changes exactly those four boxes.
    show(m, 3);
    paintBackground();
    menu_drawScene();
    const Frame row3 = readFrame();
    auto changedIn = [&](int x0, int y0) {
        int changed = 0;
        for (int y = y0; y < y0 + 22; ++y)
            for (int x = x0; x < x0 + ADVANCE; ++x)
                changed += std::memcmp(at(drawn, x, y), at(row3, x, y), 4) != 0;
        return changed;
    };
    const int x4 = (W - 14 * ADVANCE) / 2;  // "Simulated Game"
    const int x3 = (W - 17 * ADVANCE) / 2;  // "Multiplayer Local"
    const int boxes[4][2] = {
        {x4 - 19, 229}, {x4 + 14 * ADVANCE + 3, 229}, {x3 - 19, 207}, {x3 + 17 * ADVANCE + 3, 207}};
    int inBoxes = 0;
    for (auto& b : boxes) {
        EXPECT_GT(changedIn(b[0], b[1]), 20) << b[0] << "," << b[1];
        inBoxes += changedIn(b[0], b[1]);
    }
    int everywhere = 0;
    for (size_t i = 0; i < drawn.size(); i += 4)
        everywhere += std::memcmp(&drawn[i], &row3[i], 4) != 0;
    EXPECT_EQ(everywhere, inBoxes);
}

TEST_F(Engine, ArrowsWrapWhenTheNextFrameIsDrawn) {
    myMenuEntry* m = makeMenu("M", {"a", "b", "c"});  // rows 2 to 4
    struct Step {
        int start, key, afterKey, afterFrame;
    } steps[] = {{4, 103, 5, 2}, {2, 101, 1, 4}, {3, 103, 4, 4}, {3, 101, 2, 2}};
    for (const Step& s : steps) {
        show(m, s.start);
        EXPECT_TRUE(menu_keyb_sphandler(s.key, 0, 0));
        EXPECT_EQ(menu_active_entry, s.afterKey);
        menu_drawScene();
        EXPECT_EQ(menu_active_entry, s.afterFrame);
    }
    // Return before a frame has wrapped the index still reaches an existing entry.
    show(m, 4);
    menu_keyb_sphandler(103, 0, 0);
    EXPECT_TRUE(menu_keyb_handler(13, 0, 0));
    EXPECT_EQ(calls(), std::vector<int>{2});
}

TEST_F(Engine, OtherSpecialKeysAreNamedAndNeverPassOn) {
    myMenuEntry* m = makeMenu("M", {"a", "b"});
    show(m, 3);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(menu_keyb_sphandler(1, 0, 0));  // F1
    EXPECT_TRUE(menu_keyb_sphandler(106, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "special key code: 1\nspecial key code: 106\n");
    EXPECT_EQ(menu_active_entry, 3);
    // Hidden, the menu leaves the arrows alone and says they were not its.
    menu_activated = false;
    EXPECT_FALSE(menu_keyb_sphandler(103, 0, 0));
    EXPECT_EQ(menu_active_entry, 3);
}

TEST_F(Engine, MessageMenuShowsItsTitleInAPanelThatCoversIt) {
    myMenuEntry* m = makeMenu("Not implemented yet!", {nullptr});
    ASSERT_EQ(m->elements, 2);
    ASSERT_EQ(m->width, 20 * ADVANCE);
    show(m, 5);  // the highlight of the menu shown before
    const Frame drawn = drawnLikeReference("Not implemented yet!", {}, 1, 20);
    // The panel is the title's 320 pixels and 20 either side: columns 140 to 499, below the
    // title (rows 219 to 240).
    paintBackground();
    const Frame bg = readFrame();
    auto panelled = [&](int x) {
        const float shade[3] = {0.7f, 0.7f, 0.8f};
        bool panel = true;
        for (int k = 0; k < 3; ++k)
            panel = panel && std::abs(at(drawn, x, 270)[k] -
                                      (at(bg, x, 270)[k] * 0.36f + 255 * shade[k] * 0.4f)) <= 1.5f;
        return panel;
    };
    EXPECT_FALSE(panelled(139));
    EXPECT_TRUE(panelled(140));
    EXPECT_TRUE(panelled(499));
    EXPECT_FALSE(panelled(500));

    // Return runs the single entry's action with 1, whatever was highlighted before.
    for (int before : {5, 2, 1, 0}) {
        calls().clear();
        show(m, before);
        EXPECT_TRUE(menu_keyb_handler(13, 0, 0));
        EXPECT_EQ(calls(), std::vector<int>{1}) << "from " << before;
        EXPECT_FALSE(menu_activated);
    }
}

TEST_F(Engine, BlankEntryTakesARowAndIsNotImplemented) {
    notImplemented = makeMenu("Not implemented yet!", {nullptr});
    const std::vector<const char*> rows = {"Resume Game", nullptr, "Restart Game"};
    myMenuEntry* m = makeMenu("QUORVEL", rows);
    m->next->func = nullptr;  // the blank row has no action
    show(m, 3);
    drawnLikeReference("QUORVEL", rows, 3, 12);

    EXPECT_TRUE(menu_keyb_handler(13, 0, 0));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(menu_root, notImplemented);
    EXPECT_TRUE(menu_activated);
}

// The keys of a shown or hidden menu (the input box has its own table below).
struct KeyCase {
    bool shown;
    unsigned char key;
    bool consumed;
    bool shownAfter;
    std::vector<int> actions;  // calls of the entry actions and of the way back to the game
};

TEST_F(Engine, KeysTheMenuTakesAndPassesOn) {
    const KeyCase cases[] = {
        {false, 27, true, true, {}},     // Escape shows the menu
        {false, 13, false, false, {}},   // everything else goes to the game view
        {false, 'a', false, false, {}},  //
        {false, 8, false, false, {}},    //
        {true, 27, true, false, {0}},    // Escape: back to the main menu and the game
        {true, 13, true, false, {3}},    // Return runs the highlighted entry
        {true, 'a', false, true, {}},    // the game view's bindings stay active
        {true, '1', false, true, {}},    //
        {true, 8, false, true, {}},      //
        {true, 200, false, true, {}},    //
    };
    myMenuEntry* top = makeMenu("Main", {"x"});
    myMenuEntry* m = makeMenu("M", {"a", "b"});
    for (const KeyCase& c : cases) {
        main_menu = top;
        show(m, 3);
        menu_activated = c.shown;
        calls().clear();
        EXPECT_EQ(menu_keyb_handler(c.key, 0, 0), c.consumed) << "key " << int(c.key);
        EXPECT_EQ(menu_activated, c.shownAfter) << "key " << int(c.key);
        EXPECT_EQ(calls(), c.actions) << "key " << int(c.key);
        if (c.shown && c.key == 27) {
            EXPECT_EQ(menu_root, top);
        }
    }
}

struct InputCase {
    const char* typed;  // already in the box
    unsigned char key;
    bool consumed;
    const char* after;
};

// While the box is open it takes every key, also the ones it cannot use: none may reach the
// game behind it.
TEST_F(Engine, InputBoxKeys) {
    const InputCase cases[] = {
        {"", 8, true, ""},  // Backspace on empty text
        {"10.0", 8, true, "10."},
        {"", 'a', true, "a"},
        {"1", ' ', true, "1 "},
        {"1", '~', true, "1~"},
        {"1", 31, true, "1"},
        {"1", 127, true, "1"},
        {"1", 228, true, "1"},
        {"1", 255, true, "1"},
        {"127.000.000.00", '1', true, "127.000.000.001"},   // the 15th character
        {"127.000.000.001", '1', true, "127.000.000.001"},  // the 16th: refused, kept
        {"127.000.000.001", '3', true, "127.000.000.001"},
    };
    for (const InputCase& c : cases) {
        menu_inputBox("Server IP:", 15, recordInput);
        for (const char* p = c.typed; *p; ++p) ASSERT_TRUE(menu_keyb_handler(*p, 0, 0));
        EXPECT_EQ(menu_keyb_handler(c.key, 0, 0), c.consumed) << c.typed << " + " << int(c.key);
        EXPECT_STREQ(input_actual_string, c.after);
        EXPECT_TRUE(input_is_active);
        EXPECT_TRUE(inputs().empty());
    }
    EXPECT_EQ(input_length, 15);
    EXPECT_EQ(input_width, 15);
    menu_inputBox("A caption longer than the text", 4, recordInput);
    EXPECT_EQ(input_width, 30);
}

TEST_F(Engine, InputBoxEndsWithReturnOrEscape) {
    struct Case {
        const char* typed;
        unsigned char key;
        const char* result;
    } cases[] = {{"10.0.0.7", 13, "text:10.0.0.7"}, {"", 13, "text:"}, {"10.0", 27, "null"}};
    for (const Case& c : cases) {
        inputs().clear();
        menu_inputBox("Server IP:", 15, recordInput);
        for (const char* p = c.typed; *p; ++p) menu_keyb_handler(*p, 0, 0);
        EXPECT_TRUE(menu_keyb_handler(c.key, 0, 0));
        EXPECT_EQ(inputs(), std::vector<std::string>{c.result});
        EXPECT_FALSE(input_is_active);
        EXPECT_FALSE(menu_activated);
    }
}

struct PrintCase {
    text_pos align;
    int offset;
    int x, y;
};

TEST_F(Engine, PrintAnchors) {
    // A 10-character text, 160 pixels wide, on the 640 x 480 window.
    const PrintCase cases[] = {
        {LEFTUPPER, 0, 0, 0},    {CENTERUPPER, 1, 240, 22},    {RIGHTUPPER, 2, 480, 44},
        {LEFTCENTER, 0, 0, 229}, {CENTERCENTER, -1, 240, 207}, {RIGHTCENTER, 1, 480, 251},
        {LEFTLOWER, -1, 0, 435}, {CENTERLOWER, 0, 240, 457},   {RIGHTLOWER, 0, 480, 457},
    };
    const char text[] = "0123456789";
    for (const PrintCase& c : cases) {
        menu_print(text, c.align, c.offset);
        ASSERT_NE(todo_list, nullptr);
        EXPECT_EQ(todo_list->x, c.x) << int(c.align);
        EXPECT_EQ(todo_list->y, c.y) << int(c.align);
        EXPECT_STREQ(todo_list->text, text);
        EXPECT_NE(todo_list->text, text);
    }
    // Newest first.
    menu_print("last", LEFTUPPER, 0);
    EXPECT_STREQ(todo_list->text, "last");
    EXPECT_EQ(todo_list->next->y, 457);
}

TEST_F(Engine, QueuedTextsOnlyWhileNoMenuShows) {
    myMenuEntry* m = makeMenu("M", {"a", "b"});
    auto frameWithTexts = [&](bool menu, bool input) {
        menu_print("60.00 FPS", LEFTUPPER, 0);
        menu_print("It's white's turn now", CENTERCENTER, 0);
        if (menu) show(m, 2);
        if (input) menu_inputBox("Server IP:", 15, recordInput);
        paintBackground();
        menu_drawScene();
        EXPECT_EQ(todo_list, nullptr);
        menu_activated = input_is_active = false;
        return readFrame();
    };
    auto frameWithout = [&](bool menu, bool input) {
        if (menu) show(m, 2);
        if (input) menu_inputBox("Server IP:", 15, recordInput);
        paintBackground();
        menu_drawScene();
        menu_activated = input_is_active = false;
        return readFrame();
    };
    EXPECT_EQ(firstDifference(frameWithTexts(true, false), frameWithout(true, false)), "");
    EXPECT_EQ(firstDifference(frameWithTexts(false, true), frameWithout(false, true)), "");
    // Hidden, the texts are drawn; either way the queue is emptied (checked in each frame).
    EXPECT_NE(firstDifference(frameWithTexts(false, false), frameWithout(false, false)), "");
}

// A title or a status line wider than the window is drawn with its glyphs closer, so that it
// is read whole: the host's waiting message (736 pixels in the font's spacing) 13 apart inside
// a panel that covers the window from side to side; a status line of 45 characters 14 apart.
TEST_F(Engine, TextsWiderThanTheWindowAreDrawnCloserToFitIt) {
    const char* waiting = "Waiting for client... (press return to abort)";
    myMenuEntry* m = makeMenu(waiting, {nullptr});
    show(m, 1);
    ASSERT_EQ(fitted(std::strlen(waiting), ENTRY_ROOM), 13);
    const Frame drawn = drawnLikeReference(waiting, {}, 1, int(std::strlen(waiting)));
    EXPECT_LE(menu_panelLeft(), 0) << "the panel covers the whole width";
    // The first glyph's ink and the last's, inside the window.
    paintBackground();
    const Frame bg = readFrame();
    const int top = (H - 2 * 22) / 2;
    auto inkIn = [&](int x0, int x1) {
        for (int y = top; y < top + 22; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(drawn, x, y)[0] > 240 && at(drawn, x, y)[1] > 240) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(21, 34)) << "the W";
    EXPECT_TRUE(inkIn(21 + 45 * 13, 21 + 46 * 13)) << "the closing bracket";
    EXPECT_NE(firstDifference(drawn, bg), "");

    menu_activated = false;
    const std::string line(45, 'x');
    menu_print(line.c_str(), CENTERLOWER, 0);
    paintBackground();
    menu_drawScene();
    const Frame status = readFrame();
    paintBackground();
    beginOverlay();
    glyphByGlyph(line, 5, 457, 14);
    endOverlay();
    EXPECT_EQ(firstDifference(status, readFrame()), "");
}

TEST_F(Engine, MouseHighlightsOnPressAndMotionAndActivatesOnRelease) {
    // Three entries: rows 2 to 4; elements 5, so the title is at (480 - 110) / 2 = 185 and
    // row r spans y = 185 + 22 r to 185 + 22 r + 21. Width 10 characters: X = 220.
    myMenuEntry* m = makeMenu("Mouse", {"first", "second", "0123456789"});
    show(m, 2);
    ASSERT_EQ(menu_top(), 185);
    ASSERT_EQ(menu_panelLeft(), 220);
    struct Move {
        int button, state, x, y;
        int highlight;
    } moves[] = {
        {0, 0, 320, 185 + 66, 3},    // press on row 3
        {-1, -1, 320, 185 + 88, 4},  // drag to row 4
        {-1, -2, 221, 185 + 45, 2},  // passive motion, just inside the top-left corner
        {-1, -2, 220, 185 + 66, 2},  // on the left edge: outside
        {-1, -2, 420, 185 + 66, 2},  // on the right edge (640 - 220): outside
        {-1, -2, 320, 185 + 44, 2},  // on the top edge of the first entry: outside
        {-1, -2, 419, 294, 4},       // just inside the bottom-right corner (480 - 185 = 295)
        {-1, -2, 320, 295, 4},       // on the bottom edge: outside
        {2, 0, 320, 185 + 50, 2},    // the right button highlights as well
    };
    for (const Move& mv : moves) {
        EXPECT_TRUE(menu_mouse_handler(mv.button, mv.state, mv.x, mv.y));
        EXPECT_EQ(menu_active_entry, mv.highlight) << mv.x << "," << mv.y;
    }
    EXPECT_TRUE(calls().empty());

    // Release over row 4: its action runs with 4 and hides the menu, so the handler says
    // it did not consume the release and the game view gets it too.
    menu_mouse_handler(0, 0, 320, 185 + 88);
    EXPECT_FALSE(menu_mouse_handler(0, 1, 320, 185 + 88));
    EXPECT_EQ(calls(), std::vector<int>{4});
    EXPECT_FALSE(menu_activated);
    // Hidden, the menu takes no button and no motion.
    EXPECT_FALSE(menu_mouse_handler(0, 0, 320, 185 + 66));
    EXPECT_FALSE(menu_mouse_handler(-1, -2, 320, 185 + 66));
    EXPECT_EQ(menu_active_entry, 4);

    // An action that shows another menu keeps the release.
    myMenuEntry* sub = makeMenu("Sub", {"x"});
    myMenuEntry* opener = makeMenu("Opener", {"open"}, recordAndShow);
    nextMenu() = sub;
    show(opener, 2);
    calls().clear();
    EXPECT_TRUE(menu_mouse_handler(0, 1, 320, menu_top() + 50));
    EXPECT_EQ(calls(), std::vector<int>{2});
    EXPECT_EQ(menu_root, sub);
}

TEST_F(Engine, ReleaseOnTheLastPixelRowWrapsBeforeActivating) {
    // Elements 4 in a window of odd height: the title is at (481 - 88) / 2 = 196 and the
    // pointer counts as over the menu down to y = 481 - 196 - 1 = 284, which is row
    // (284 - 196) / 22 = 4, one past the last entry. Activation wraps it to the first.
    myMenuEntry* m = makeMenu("Odd", {"a", "b"});
    menu_screenh = 481;
    show(m, 2);
    menu_mouse_handler(-1, -2, 320, 284);
    EXPECT_EQ(menu_active_entry, 4);
    menu_mouse_handler(0, 1, 320, 284);
    EXPECT_EQ(calls(), std::vector<int>{2});
}

TEST_F(Engine, MiddleButtonShowsAndLeavesTheMenu) {
    myMenuEntry* top = makeMenu("Main", {"x"});
    myMenuEntry* m = makeMenu("M", {"a", "b"});
    main_menu = top;
    // Hidden: the release shows the menu; the press is not the menu's.
    EXPECT_FALSE(menu_mouse_handler(1, 0, 10, 10));
    EXPECT_TRUE(menu_mouse_handler(1, 1, 10, 10));
    EXPECT_TRUE(menu_activated);
    // Shown: back to the main menu and the game.
    show(m, 3);
    EXPECT_TRUE(menu_mouse_handler(1, 1, 10, 10));
    EXPECT_FALSE(menu_activated);
    EXPECT_EQ(menu_root, top);
    EXPECT_EQ(calls(), std::vector<int>{0});
    // With the input box open the box stays and keeps the event.
    calls().clear();
    menu_inputBox("Server IP:", 15, recordInput);
    EXPECT_TRUE(menu_mouse_handler(1, 1, 10, 10));
    EXPECT_TRUE(input_is_active);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(inputs().empty());
}

TEST_F(Engine, WithCellsTooNarrowForGlyphsOnlyThePanelsAreDrawn) {
    // A font picture of 128 x 128 has 4-pixel cells: no glyph fits. The game refuses such a
    // font at start-up (menu_font_test); the engine still copies no glyph from one.
    tgaFree(&menu_p);
    menu_p.info.width = menu_p.info.height = 128;
    menu_p.info.components = 1;
    menu_p.info.bytes = 128 * 128;
    menu_p.info.tgaColourType = GL_ALPHA;
    menu_p.data = static_cast<unsigned char*>(std::malloc(128 * 128));
    ASSERT_NE(menu_p.data, nullptr);
    std::memset(menu_p.data, 255, 128 * 128);
    menu_char_width = 128 / 32;
    menu_char_height = 128 / 8;
    EXPECT_EQ(menu_advance(), 0);

    myMenuEntry* m = makeMenu("QUORVEL", {"Single Player", "Exit Game"});
    EXPECT_EQ(m->width, 0);
    show(m, 2);
    menu_print("60.00 FPS", LEFTUPPER, 0);
    paintBackground();
    menu_drawScene();
    menu_inputBox("Server IP:", 15, recordInput);
    menu_keyb_handler('1', 0, 0);
    menu_drawScene();
    menu_activated = input_is_active = false;
    menu_print("60.00 FPS", LEFTUPPER, 0);
    menu_drawScene();
    const Frame drawn = readFrame();

    paintBackground();
    beginOverlay();
    const int top = (H - 4 * 22) / 2, y0 = (H - 44) / 2;
    filledQuad(menu_shade_40, 0, 0, W, H);
    filledQuad(menu_shade_70, 300, top - 20, 340, H - top + 20);
    filledQuad(menu_shade_40, 0, 0, W, H);
    filledQuad(menu_shade_70, 300, y0 - 20, 340, H - y0 + 20);
    glColor4fv(menu_line_color);
    glBegin(GL_LINE_STRIP);
    glVertex2i(310, H - y0 + 10);
    glVertex2i(330, H - y0 + 10);
    glVertex2i(330, y0 + 22);
    glVertex2i(310, y0 + 22);
    glVertex2i(310, H - y0 + 10);
    glEnd();
    endOverlay();
    EXPECT_EQ(firstDifference(drawn, readFrame()), "");

    menu_loadFont();
    EXPECT_EQ(menu_char_width, 24);
}

}  // namespace
}  // namespace menutest
