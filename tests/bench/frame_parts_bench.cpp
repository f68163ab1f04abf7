// What a frame of the game costs, part by part, and what one pick costs: the real game view
// in a 640 x 480 window unless told (run under Xvfb, on a screen that holds the window),
// beside an empty frame (clear and swap) measured in the same run. Prints the median and the
// quartiles of the time per frame over several rounds, and each part's share.
// Usage: frame_parts_bench [ROUNDS] [FRAMES] [WORLD] [WIDTH HEIGHT]   (from build/, which holds
// data/; WORLD is the index of the world in the menu's list, 0 the Alps, 2 the living room)
// FRAME_PARTS_ONLY=TEXT measures only the empty frame and the parts whose names contain TEXT
// ("turning", "pieces"), for example under a profiler.
#include <GL/glut.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "bench_stats.h"
#include "MenuTree.h"
#include "SpielFeld.h"
#include "timing.h"
#include "worlds.h"

namespace {

SpielFeld board;
Display* view = nullptr;

struct Part {
    const char* name;
    std::function<void()> draw;
    std::vector<double> ms = {};
};

void camera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const int world = argc > 3 ? std::atoi(argv[3]) : 0;
    const int width = argc > 5 ? std::max(1, std::atoi(argv[4])) : 640;
    const int height = argc > 5 ? std::max(1, std::atoi(argv[5])) : 480;
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("frame parts");
    // The start-up prints its progress; the figures follow at the end.
    board.aufstellen();
    view = new Display(&board);
    menu_init(width, height, true);
    view->reshape(width, height);
    view->config_Player1 = view->config_Player2 = LOCAL;
    if (world > 0 && world < view->allWorlds->availableWorlds())
        view->allWorlds->chooseWorld(world);
    menu_activated = false;
    std::fflush(stdout);

    // Each part is drawn with the state the full frame would give it.
    auto scene = [](std::function<void()> inner) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera();
        glPushMatrix();
        const GLfloat f = view->distance * view->speedFactor;
        const double X = view->tRotX * 0.017453292519943295, Y = view->tRotY * 0.017453292519943295;
        gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0,
                  0, 0, 0, 1, 0);
        inner();
        glPopMatrix();
        glPopAttrib();
        glutSwapBuffers();
    };
    std::vector<Part> parts = {
        {"empty frame (clear, swap)",
         [] {
             glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
             glutSwapBuffers();
         }},
        {"whole frame (update, display)",
         [] {
             view->update();
             view->display();
         }},
        {"whole frame, camera turning",
         [] {
             view->tRotX = std::fmod(view->tRotX + 0.5f, 360.0f);
             view->update();
             view->display();
         }},
        {"whole frame, a piece gliding",
         [] {
             // The camera back where it rests, a pawn a little further every frame.
             static int step = 0;
             view->tRotX = 0;
             figuren[0][BAUER1].fposX = 2 + 0.5f * float(step++ % 20) / 20;
             view->update();
             view->display();
         }},
        {"world only",
         [&] {
             scene([] {
                 glEnable(GL_TEXTURE_2D);
                 view->allWorlds->draw(GL_RENDER);
             });
         }},
        {"ring only",
         [&] {
             scene([] {
                 glRotatef(90, 1, 0, 0);
                 view->drawTorus(16, 8, 1, 1.0f / 3, GL_RENDER);
             });
         }},
        {"pieces only",
         [&] {
             scene([] {
                 glRotatef(90, 1, 0, 0);
                 view->showPieces(GL_RENDER);
             });
         }},
        // What keeping the checker saves: the ring with its image built and handed to the
        // driver with its mipmaps every frame (the marks change each time), beside the ring
        // only above, whose image stays the same.
        {"ring, marks changing",
         [&] {
             scene([] {
                 view->bitfield_valid = !view->bitfield_valid;
                 glRotatef(90, 1, 0, 0);
                 view->drawTorus(16, 8, 1, 1.0f / 3, GL_RENDER);
             });
         }},
        {"status lines only",
         [] {
             glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
             view->update();
             menu_drawScene();
             glutSwapBuffers();
         }},
    };

    const char* only = std::getenv("FRAME_PARTS_ONLY");
    if (only != nullptr)
        parts.erase(std::remove_if(parts.begin() + 1, parts.end(),
                                   [&](const Part& p) {
                                       return std::string(p.name).find(only) == std::string::npos;
                                   }),
                    parts.end());
    for (int r = 0; r < rounds; ++r) {
        for (Part& p : parts) {
            p.draw();  // warm
            glFinish();
            const double t0 = tget();
            for (int i = 0; i < frames; ++i) p.draw();
            glFinish();
            p.ms.push_back((tget() - t0) * 1000 / frames);
        }
    }

    // One pick: a click on a square of the ring, selection pass and decoding.
    std::vector<double> picks;
    for (int i = 0; i < rounds * 5; ++i) {
        const double t0 = tget();
        view->mouse(MOUSEBUTTON1, MOUSEDOWN, 320, 300);
        view->mouse(MOUSEBUTTON1, MOUSEUP, 320, 300);
        picks.push_back((tget() - t0) * 1000);
    }

    const double empty = bench::quantile(parts[0].ms, 0.5);
    std::printf("\n%s: %d rounds of %d frames at %d x %d, ms per frame: median [quartiles]\n",
                view->allWorlds->worldName(view->allWorlds->currentWorld), rounds, frames, width,
                height);
    for (const Part& p : parts) {
        const double med = bench::quantile(p.ms, 0.5);
        std::printf("%-32s %7.2f [%6.2f, %6.2f]  %7.1f fps  ratio to empty %.3f\n", p.name, med,
                    bench::quantile(p.ms, 0.25), bench::quantile(p.ms, 0.75), 1000 / med,
                    empty / med);
    }
    std::printf("%-32s %7.2f [%6.2f, %6.2f] ms per pick\n", "one pick (select pass, decode)",
                bench::quantile(picks, 0.5), bench::quantile(picks, 0.25),
                bench::quantile(picks, 0.75));
    return 0;
}
