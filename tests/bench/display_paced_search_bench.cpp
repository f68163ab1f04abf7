// A search of the computer player at level 3 that begins after the game has rested, run by
// the game's own frame loop under GLUT's main loop: once with the frames of a game at rest
// paced, once with every frame at once as before. Prints for each the frames the search took
// and the units of work it was given, and the frame rate of the game at rest and while the
// computer thought. Pacing a resting game must leave the computer's budget per frame as it
// was, so the two columns should agree.
// Usage: display_paced_search_bench [ROUNDS=3]   (from build/, under Xvfb; the game view
// binds port 7355)
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "SpielFeld.h"
#include "bench_stats.h"
#include "frameLoop.h"
#include "kicontroller.h"
#include "timing.h"

namespace {

SpielFeld board;
Display* view = nullptr;
int rounds = 3;

struct Run {
    bool paced = false;
    long frames = 0;
    double units = 0;
    double restFps = 0;   // the frame rate the game showed at rest, before the move
    double thinkFps = 0;  // frames per second of wall time while the computer thought
    double start = 0;
};

std::vector<Run> runs;
bool counting = false;

void begin(int);

// The frames of the search: each one's update gave the search its budget, which stays in the
// view's fields for the frame's drawing. Only frames whose update began after the move count:
// GLUT draws the frame stepped before the move in the same turn of its loop as the timer
// that makes the move, when frames are never paced.
double movedAt = 0;

void display() {
    view->display();
    if (!counting || view->lastFrameAt < movedAt) return;
    Run& r = runs.back();
    ++r.frames;
    r.units += view->amounttoKI + view->toomanyframes;
    if (view->myKI != nullptr) return;
    counting = false;
    r.thinkFps = r.frames / (bench::now() - r.start);
    if (int(runs.size()) == 2 * rounds) {
        glutLeaveMainLoop();
        return;
    }
    glutTimerFunc(100, begin, 0);
}

// White moves after the game has rested a while; Black, the computer, starts to think.
void move(int) {
    Run& r = runs.back();
    r.restFps = view->fps;
    movedAt = tget();
    playerTurn = board.bewegen(5, 5, 7, 5);
    view->madeMove();
    r.start = bench::now();
    counting = true;
    // As the click that made the move would.
    frameLoopWake();
}

// A new game, the pacing switched as this run wants, and a rest of a second and a half.
void begin(int) {
    Run r;
    r.paced = (runs.size() + runs.size() / 2) % 2 == 0;  // either first by turns
    runs.push_back(r);
    frameLoopPace(r.paced);
    board.aufstellen();
    view->newGame();
    view->toomanyframes = 0;
    view->madeMove();
    // The new game shows at once, as after the menu's click.
    frameLoopWake();
    glutTimerFunc(1500, move, 0);
}

void summary(bool paced) {
    std::vector<double> frames, units, restFps, thinkFps;
    for (const Run& r : runs) {
        if (r.paced != paced) continue;
        frames.push_back(double(r.frames));
        units.push_back(r.units);
        restFps.push_back(r.restFps);
        thinkFps.push_back(r.thinkFps);
    }
    const auto col = [](const std::vector<double>& v) {
        static char text[4][64];
        static int i = 0;
        i = (i + 1) % 4;
        std::snprintf(text[i], sizeof text[i], "%.1f [%.1f, %.1f]", bench::median(v),
                      bench::quantile(v, 0), bench::quantile(v, 1));
        return text[i];
    };
    std::printf("%-14s %-22s %-26s %-22s %-22s\n", paced ? "paced at rest" : "never paced",
                col(frames), col(units), col(restFps), col(thinkFps));
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("paced search");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    board.aufstellen();
    view = new Display(&board);
    menu_init(640, 480, true);
    view->reshape(640, 480);
    view->config_Player1 = LOCAL;
    view->config_Player2 = AI;
    view->KI_level = 3;
    view->move_immediately = true;
    menu_activated = false;

    glutDisplayFunc(display);
    glutReshapeFunc([](int w, int h) {
        view->reshape(w, h);
        menu_init(w, h, false);
    });
    frameLoopStart(view);
    glutTimerFunc(500, begin, 0);
    glutMainLoop();

    std::printf(
        "\nA level-3 search of Black after White's 5,5-7,5, begun after 1.5 s at rest; "
        "%d rounds each; median [lowest, highest]\n",
        rounds);
    std::printf("%-14s %-22s %-26s %-22s %-22s\n", "", "frames", "units given", "fps at rest",
                "fps thinking");
    summary(false);
    summary(true);
    return 0;
}
