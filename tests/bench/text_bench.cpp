// What the menu's text costs a frame: the status lines of a running game and the main menu
// of a running game (12 rows), copied to the screen glyph by glyph and line by line, beside
// an empty frame (clear and swap) measured in the same run. Frames are timed to the end of
// their rendering (swap, then finish). Figures are medians over the runs with their spread
// (smallest .. largest), and ratios are taken run by run.
// Usage: text_bench [RUNS] [FRAMES]   (run from the build directory, under X or Xvfb)
#include <GL/freeglut.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "Menu.h"
#include "bench_stats.h"
#include "MenuState.h"
#include "MenuText.h"

namespace {

void nothing(int) {}
void noDisplay() {}

myMenuEntry* runningGameMenu() {
    const char* rows[] = {"Resume Game",    "AI Level",           nullptr,
                          "Restart Game",   "Single Player",      "Multiplayer Local",
                          "Simulated Game", "Multiplayer Server", "Multiplayer Client",
                          "Options",        "Exit Game"};
    myMenuEntry* first = nullptr;
    myMenuEntry* last = nullptr;
    for (const char* caption : rows) {
        last = add_menu_entry(last, caption, caption ? nothing : nullptr);
        if (!first) first = last;
    }
    first->title = "QUORVEL";
    count_menu_entries(first);
    return first;
}

void statusLines() {
    menu_print("60.00 FPS", LEFTUPPER, 0);
    menu_print("0h 00m 12s White (LOCAL)", LEFTLOWER, -1);
    menu_print("0h 00m 09s Black (AI)", LEFTLOWER, 0);
    menu_print("It's white's turn now", CENTERUPPER, 0);
    menu_print("AI @ Level 1", RIGHTUPPER, 0);
    menu_print("|| PC is thinking ||", CENTERCENTER, 0);
}

struct Variant {
    const char* name;
    bool menuShown;
    bool perGlyph;
    bool text;
    bool glyphs;
    std::vector<double> us;  // per frame, one figure per run
};

void frame(const Variant& v) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (v.text) {
        menu_copy_per_glyph = v.perGlyph;
        menu_activated = v.menuShown;
        if (!v.menuShown) statusLines();
        // Cells too narrow for a glyph: the engine draws the panels and copies no text.
        const int cellWidth = menu_char_width;
        if (!v.glyphs) menu_char_width = 8;
        menu_drawScene();
        menu_char_width = cellWidth;
    }
    glutSwapBuffers();
    glFinish();
}

void printRow(const char* name, const std::vector<double>& v, const char* unit) {
    if (v.empty()) {
        std::printf("  %-28s   (no run with a positive baseline)\n", name);
        return;
    }
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    std::printf("  %-28s %9.1f %s   (%.1f .. %.1f)\n", name, bench::median(v), unit, *lo, *hi);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    int gargc = 1;
    char arg0[] = "text_bench";
    char* gargv[] = {arg0, nullptr};
    glutInit(&gargc, gargv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("text_bench");
    glutDisplayFunc(noDisplay);
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();
    glViewport(0, 0, 640, 480);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);

    menu_init(640, 480, false);
    menu_loadFont();
    if (menu_advance() <= 0) {
        std::fprintf(stderr,
                     "text_bench: no usable font in data/ (run from the build directory)\n");
        return 1;
    }
    menu_root = runningGameMenu();
    menu_active_entry = 2;

    std::vector<Variant> variants = {
        {"empty frame (clear, swap)", false, false, false, false, {}},
        {"status lines, per glyph", false, true, true, true, {}},
        {"status lines, per line", false, false, true, true, {}},
        {"main menu, panels only", true, false, true, false, {}},
        {"main menu, per glyph", true, true, true, true, {}},
        {"main menu, per line", true, false, true, true, {}},
    };
    for (Variant& v : variants) frame(v);  // warm up: first copies build the GL's pipelines

    // The variants take turns in blocks of frames, so that a burst of load from elsewhere
    // falls on all of them alike. (Not frame by frame: the display server's work for one
    // frame's swap would then be charged to the next variant.)
    const int block = std::min(frames, 25);
    for (int r = 0; r < runs; ++r) {
        std::vector<double> total(variants.size(), 0.0);
        for (int done = 0; done < frames; done += block)
            for (size_t i = 0; i < variants.size(); ++i) {
                const double start = bench::now();
                for (int f = 0; f < block; ++f) frame(variants[i]);
                total[i] += bench::now() - start;
            }
        const int counted = (frames + block - 1) / block * block;
        for (size_t i = 0; i < variants.size(); ++i)
            variants[i].us.push_back(total[i] * 1e6 / counted);
    }

    std::printf("text_bench: 640 x 480, %d runs of %d frames per variant\n", runs, frames);
    std::printf("time per frame, median (min .. max over the runs):\n");
    for (const Variant& v : variants) printRow(v.name, v.us, "us");

    // The text's own cost: each run's frame time less that run's frame without the text
    // (the empty frame for the status lines, the panels for the menu).
    auto cost = [&](int i) {
        const int base = variants[i].menuShown ? 3 : 0;
        std::vector<double> c;
        for (int r = 0; r < runs; ++r) c.push_back(variants[i].us[r] - variants[base].us[r]);
        return c;
    };
    auto ratio = [&](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> q;
        for (size_t r = 0; r < a.size(); ++r)
            if (b[r] > 0) q.push_back(a[r] / b[r]);
        return q;
    };
    std::printf("cost of the text (status: beyond the empty frame; menu: beyond its panels):\n");
    for (int i : {1, 2, 4, 5}) printRow(variants[i].name, cost(i), "us");
    std::printf("per glyph / per line, cost of the text:\n");
    printRow("status lines (107 glyphs)", ratio(cost(1), cost(2)), "x ");
    printRow("main menu (138 glyphs)", ratio(cost(4), cost(5)), "x ");
    std::printf("frame time / empty frame:\n");
    for (int i = 1; i < 6; ++i)
        printRow(variants[i].name, ratio(variants[i].us, variants[0].us), "x ");
    std::printf("frame rate from the median frame time:\n");
    for (const Variant& v : variants)
        std::printf("  %-28s %9.0f fps\n", v.name, 1e6 / bench::median(v.us));
    menu_free(menu_root);
    return 0;
}
