// The game's frames under GLUT's main loop. While anything moves, frames follow each other
// from GLUT's idle callback, as fast as the machine draws them: the computer's budget per
// frame, the animation's speed and the clocks depend on that. While the game rests
// (Display::atRest) a frame shows nothing that the one before did not, but drawing it still
// costs as much as copying the kept picture back, hundreds of times a second. So at rest the
// idle callback is taken away and a GLUT timer brings the next frame at the display's frame
// time; GLUT sleeps in its wait for events meanwhile, and an event ends the wait at once.
// A paced frame that would show the very picture on the screen is not drawn at all (see
// Display::update). The network is still polled once per frame, paced or not.
#include "frameLoop.h"

#include <GL/glut.h>

#include "Display.h"
#include "timing.h"

namespace {

Display* view = nullptr;
bool pacing = true;
bool resting = false;  // no idle callback: a timer brings the next frame
int restTimer = 0;     // the timer that ends the current wait; an older one finds it changed
double interval = 1.0 / 60.0;

void idle();

// One frame's step of the game; then the choice of when the next one runs. waited: this
// frame waited for its frame time.
void step(bool waited) {
    const double start = tget();
    view->resting = waited;
    view->update();
    if (pacing && view->atRest()) {
        // Frame times count from this frame's start, so the frames of a game at rest come
        // at the display's rate however long each takes.
        const double wait = start + interval - tget();
        const unsigned ms = wait > 0 ? unsigned(wait * 1000 + 0.5) : 0;
        if (!resting) glutIdleFunc(nullptr);
        resting = true;
        glutTimerFunc(
            ms,
            [](int timer) {
                if (resting && timer == restTimer) step(true);
            },
            ++restTimer);
    } else if (resting) {
        resting = false;
        glutIdleFunc(idle);
    }
}

void idle() {
    step(false);
}

}  // namespace

void frameLoopStart(Display* v) {
    view = v;
    interval = tframeInterval();
    tfineWaits();
    glutIdleFunc(idle);
}

void frameLoopWake() {
    if (!resting || view == nullptr) return;
    // The step queues the status lines for the picture that the event asked for, and the
    // timer still pending finds itself outdated.
    ++restTimer;
    step(false);
}

void frameLoopPace(bool pace) {
    pacing = pace;
    if (!pacing && resting) {
        resting = false;
        ++restTimer;
        glutIdleFunc(idle);
    }
}
