// What the kept pictures save: the real game view's frame (update and display) in each world,
// with the kept scene and sky allowed and with every frame drawn in full, for a still scene,
// while the camera is dragged, while a piece moves and while the computer thinks (at level 3,
// the scene at rest but for the status lines), each beside an empty frame (clear and swap)
// measured in the same rounds. Prints the frame rate's ratio to the empty frame: median
// and range over the rounds.
// Usage: scene_cache_bench [ROUNDS] [FRAMES] [WIDTH HEIGHT [cpu]]   (from build/, under Xvfb)
// SCENE_CACHE_ONLY=TEXT measures only the worlds and scenes whose names contain TEXT ("piece",
// "Alps"), for a profile of one kind of frame.
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "SpielFeld.h"
#include "bench_stats.h"
#include "keptPicture.h"
#include "kicontroller.h"
#include "worlds.h"

namespace {

SpielFeld board;
Display* view = nullptr;

enum Scene { STILL, CAMERA_DRAGGED, PIECE_MOVING, COMPUTER_THINKING, SCENES };
const char* const SCENE_NAMES[] = {"still scene", "camera dragged", "piece moving",
                                   "computer thinks"};

// The clock: wall time, or with "cpu" the process's processor time (all its threads, the
// software renderer's included), which other programs on a shared machine hardly change.
bool cpuClock = false;

double clockNow() {
    if (!cpuClock) return bench::now();
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

int frameNumber = 0;  // counts on across calls, so that a moving piece moves every frame

double timeFrames(int frames, Scene scene) {
    glFinish();
    const double t0 = clockNow();
    for (int i = 0; i < frames; ++i, ++frameNumber) {
        if (scene == CAMERA_DRAGGED) view->tRotX = std::fmod(view->tRotX + 0.5f, 360.0f);
        // A piece in the middle of a glide, a little further every frame.
        if (scene == PIECE_MOVING)
            figuren[0][BAUER1].fposX = 2 + 0.5f * float(frameNumber % 20) / 20;
        // White's search at level 3, begun again whenever it has found its move.
        if (scene == COMPUTER_THINKING && view->myKI == nullptr) {
            view->bitfield_valid = false;
            view->startKi();
        }
        view->update();
        view->display();
    }
    glFinish();
    return clockNow() - t0;
}

double emptyFrames(int frames) {
    glFinish();
    const double t0 = clockNow();
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
    }
    glFinish();
    return clockNow() - t0;
}

// The frame rate of the scene as a ratio to that of the empty frame, timed a few frames of
// each in turn, so that a change in the machine's load falls on both alike.
double rateRatio(int frames, Scene scene) {
    const int CHUNK = 5;
    double sceneTime = 0, emptyTime = 0;
    for (int done = 0; done < frames; done += CHUNK) {
        const int n = std::min(CHUNK, frames - done);
        sceneTime += timeFrames(n, scene);
        emptyTime += emptyFrames(n);
    }
    return emptyTime / sceneTime;
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    const int width = argc > 4 ? std::max(64, std::atoi(argv[3])) : 640;
    const int height = argc > 4 ? std::max(64, std::atoi(argv[4])) : 480;
    cpuClock = argc > 5 && std::string(argv[5]) == "cpu";
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("scene cache");
    // The start-up prints its progress; the figures follow at the end.
    board.aufstellen();
    view = new Display(&board);
    menu_init(width, height, true);
    view->reshape(width, height);
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->setKiLevel(3);
    view->move_immediately = false;
    menu_activated = false;
    const bool available = keptPicturesAvailable();
    std::fflush(stdout);

    const char* only = std::getenv("SCENE_CACHE_ONLY");
    auto measured = [only](int w, int s) {
        return only == nullptr || std::strstr(SCENE_NAMES[s], only) != nullptr ||
               std::strstr(view->allWorlds->worldName(w), only) != nullptr;
    };
    const int worlds = view->allWorlds->availableWorlds();
    // ratios[world][scene][kept]
    std::vector<std::vector<std::vector<std::vector<double>>>> ratios(
        worlds,
        std::vector<std::vector<std::vector<double>>>(SCENES, std::vector<std::vector<double>>(2)));
    for (int r = 0; r < rounds; ++r) {
        for (int w = 0; w < worlds; ++w) {
            view->allWorlds->chooseWorld(w);
            for (int s = 0; s < SCENES; ++s) {
                if (!measured(w, s)) continue;
                view->config_Player1 = s == COMPUTER_THINKING ? AI : LOCAL;
                // Either column first by turns, so that neither always follows the other.
                for (int i = 0; i < 2; ++i) {
                    const int kept = (r + i) % 2;
                    keptPicturesAllow(kept == 1);
                    timeFrames(3, Scene(s));  // warm, and let a still scene be kept
                    ratios[w][s][kept].push_back(rateRatio(frames, Scene(s)));
                }
                figuren[0][BAUER1].fposX = 2;
                delete view->myKI;
                view->myKI = nullptr;
                view->bitfield_valid = false;
            }
        }
    }

    std::printf("\n%d rounds of %d frames at %d x %d, %s time; kept pictures %s\n", rounds, frames,
                width, height, cpuClock ? "processor" : "wall",
                available ? "available" : "not available (both columns draw in full)");
    std::printf("frame rate / empty frame rate: median [lowest, highest]\n");
    std::printf("%-24s %-16s %-24s %-24s\n", "world", "scene", "kept", "drawn in full");
    for (int w = 0; w < worlds; ++w) {
        bool named = false;  // the world's name stands on its first row
        for (int s = 0; s < SCENES; ++s) {
            if (!measured(w, s)) continue;
            char kept[64], full[64];
            const std::vector<double>& k = ratios[w][s][1];
            const std::vector<double>& f = ratios[w][s][0];
            std::snprintf(kept, sizeof kept, "%.3f [%.3f, %.3f]", bench::median(k),
                          bench::quantile(k, 0), bench::quantile(k, 1));
            std::snprintf(full, sizeof full, "%.3f [%.3f, %.3f]", bench::median(f),
                          bench::quantile(f, 0), bench::quantile(f, 1));
            std::printf("%-24s %-16s %-24s %-24s\n", named ? "" : view->allWorlds->worldName(w),
                        SCENE_NAMES[s], kept, full);
            named = true;
        }
    }
    return 0;
}
