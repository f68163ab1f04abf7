// Measures what drawing the current world adds to a frame: for each world, frames of clear,
// world draw and swap from the game's start camera, beside empty frames (clear and swap)
// measured in alternating rounds in the same run. Prints the median frame time of each and
// its spread (first to third quartile over the rounds), and the world's share as the ratio.
// Usage: worlds_bench [ROUNDS]   (run from the build directory, under X or Xvfb)
#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_stats.h"
#include "worlds.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;
const int FRAMES_PER_ROUND = 10;

// The game's camera at its start: distance 7.5, 115 degrees above the lowest point.
void placeCamera() {
    const double f = 7.5 * 0.5, y = 115 * M_PI / 180;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -f * std::cos(y), f * std::sin(y), 0, 0, 0, 0, 1, 0);
}

// Milliseconds per frame over one round.
double timeRound(Worlds* worlds) {
    const double start = bench::now();
    for (int k = 0; k < FRAMES_PER_ROUND; ++k) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (worlds != nullptr) {
            placeCamera();
            worlds->draw(GL_RENDER);
            worlds->animate(1 / 60.0f);
        }
        glutSwapBuffers();
        glFinish();
    }
    return (bench::now() - start) * 1000 / FRAMES_PER_ROUND;
}

struct Spread {
    double q1, median, q3;
};

Spread quartiles(const std::vector<double>& v) {
    return {bench::quantile(v, 0.25), bench::quantile(v, 0.5), bench::quantile(v, 0.75)};
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WIDTH, HEIGHT);
    glutCreateWindow("worlds_bench");
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);  // as the game view has it when it draws the world
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60, double(WIDTH) / HEIGHT, 0.1, 100);

    Worlds* worlds = new Worlds(nullptr);  // lives until exit, as in the game
    std::printf("%d rounds of %d frames, %dx%d, milliseconds per frame: median [q1, q3]\n", rounds,
                FRAMES_PER_ROUND, WIDTH, HEIGHT);
    std::printf("%-24s %-24s %-24s %s\n", "world", "empty frame", "world frame", "ratio");
    for (int w = 0; w < worlds->availableWorlds(); ++w) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        worlds->chooseWorld(w);
        // Until the living room's fires have filled their pools.
        for (const double until = bench::now() + 1; bench::now() < until;) timeRound(worlds);
        std::vector<double> empty, world, ratio;
        for (int r = 0; r < rounds; ++r) {
            empty.push_back(timeRound(nullptr));
            world.push_back(timeRound(worlds));
            ratio.push_back(world.back() / empty.back());
        }
        const Spread e = quartiles(empty), d = quartiles(world), q = quartiles(ratio);
        std::printf("%-24s %6.2f [%6.2f, %6.2f]   %6.2f [%6.2f, %6.2f]   %5.2f [%5.2f, %5.2f]\n",
                    worlds->worldName(w), e.median, e.q1, e.q3, d.median, d.q1, d.q3, q.median,
                    q.q1, q.q3);
    }
    return 0;
}
