// World viewer: builds the game's world registry and draws every world through it, as the
// game view does (lights from the switch, the box, the living room's smoke running on the
// real clock), from the game's camera around a plain ring where the board stands, and saves
// one screenshot per world and view.
// Usage: skyview [OUTPUT_DIR [FPS [WORLD]]]
//   writes OUTPUT_DIR/<world>-<view>.png (defaults ".", 60 frames a second, every world;
//   WORLD is an index 0 to 3 to show one only)
// Run from the build directory (where data/ is), under Xvfb if there is no display.
#include "worlds.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "timing.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;  // the game's window
const char* const FILE_NAMES[4] = {"default", "team", "livingRoom", "valley"};

// The game's camera: distance 5.5 to 12 (7.5 at start), tRotY 45 to 180 degrees (115 at
// start, looking down on the board at 25 degrees), tRotX any angle around the vertical.
struct View {
    const char* name;
    double distance, rotY, rotX;
};
const View VIEWS[] = {
    {"start", 7.5, 115, 0},       {"turned90", 7.5, 115, 90}, {"turned180", 7.5, 115, 180},
    {"turned270", 7.5, 115, 270}, {"near-low", 5.5, 60, 20},  {"far-high", 12, 170, 0},
    {"far-level", 12, 95, 0},     {"below", 7.5, 45, 200},
};

void placeCamera(const View& v) {
    const double f = v.distance * 0.5, x = v.rotX * M_PI / 180, y = v.rotY * M_PI / 180;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(f * std::sin(y) * std::sin(x), -f * std::cos(y), f * std::sin(y) * std::cos(x), 0, 0,
              0, 0, 1, 0);
}

// A plain grey ring where the board stands (radius about 1.33 with its tube), lit by
// whatever the world switched on, so the pictures are judged with the board in view.
void drawRing() {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.6f, 0.6f, 0.62f);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    glutSolidTorus(1.0 / 3.0, 1.0, 24, 48);
    glPopMatrix();
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
}

// One game frame: camera, world (with 2D texturing on, as the game view calls it), board.
void frame(Worlds& worlds, const View& v) {
    glClearColor(1, 0, 1, 1);  // magenta shows through any gap in the box
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeCamera(v);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    worlds.draw(GL_RENDER);
    drawRing();
}

bool save(const std::string& name) {
    std::vector<unsigned char> px(size_t(WIDTH) * HEIGHT * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    const std::string ppm = name + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6 %d %d 255\n", WIDTH, HEIGHT);
    for (int y = HEIGHT - 1; y >= 0; --y) std::fwrite(&px[size_t(y) * WIDTH * 3], 1, WIDTH * 3, f);
    std::fclose(f);
    const std::string cmd = "convert '" + ppm + "' '" + name + ".png' && rm -f '" + ppm + "'";
    return std::system(cmd.c_str()) == 0;
}

// Runs frames at the given rate for a while, as the game's idle loop would, so the smoke
// (aged in real seconds, moved per frame) looks as it does at that frame rate. Only the
// last frame is drawn at full size, into the back buffer for the screenshot; the others go
// to a single pixel, which moves the smoke just the same, so a software renderer keeps up
// with rates a graphics card would reach. Returns the frame rate reached.
double run(Worlds& worlds, const View& v, double fps, double seconds) {
    const double start = tget();
    glViewport(0, 0, 1, 1);
    for (int n = 0;; ++n) {
        const double due = start + n / fps;
        const double now = tget();
        if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        const bool last = tget() + 1 / fps - start > seconds;
        if (last) glViewport(0, 0, WIDTH, HEIGHT);
        worlds.animate(float(2.0 / fps));
        frame(worlds, v);
        if (last) return (n + 1) / (tget() - start);
    }
}

bool shoot(const std::string& name) {
    if (!save(name)) return false;
    std::printf("%s.png\n", name.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH | GLUT_DOUBLE);
    glutInitWindowSize(WIDTH, HEIGHT);
    glutCreateWindow("skyview");
    const std::string out = argc > 1 ? argv[1] : ".";
    const double fps = argc > 2 ? std::atof(argv[2]) : 60;
    const int only = argc > 3 ? std::atoi(argv[3]) : -1;
    if (!(fps > 0) || only < -1 || only > 3) {
        std::fprintf(stderr, "usage: skyview [OUTPUT_DIR [FPS [WORLD 0-3]]]\n");
        return 1;
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // as in the game: every face must be wound towards the inside
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, double(WIDTH) / HEIGHT, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    Worlds worlds(nullptr);
    bool ok = true;
    for (int w = 0; w < worlds.availableWorlds(); ++w) {
        if (only != -1 && w != only) continue;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        worlds.chooseWorld(w);
        const bool smoke = w == 2;
        for (const View& v : VIEWS) {
            // Long enough for the fires to fill their pools and recycle a few times.
            const double reached = run(worlds, v, fps, smoke ? 2.0 : 0.05);
            const std::string name = out + "/" + FILE_NAMES[w] + "-" + v.name;
            ok = shoot(name) && ok;
            if (!smoke || &v != &VIEWS[0]) continue;
            std::printf("frame rate %.1f\n", reached);
            // The smoke moving on, a tenth of a second apart.
            for (int k = 1; k <= 4; ++k) {
                run(worlds, v, fps, 0.1);
                ok = shoot(name + "-" + std::to_string(k)) && ok;
            }
        }
    }
    return ok ? 0 : 1;
}
