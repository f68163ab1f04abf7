// The game's frames under GLUT's main loop. While the computer searches or a mouse button is
// held, frames follow each other from GLUT's idle callback as fast as the machine draws them:
// the search's budget is given per frame, and a drag must follow the pointer. Otherwise
// (Display::framesMayWait) nothing needs more frames than the display shows: a game at rest
// shows the same picture again, and what moves by itself (a gliding piece, the living room's
// smoke) moves by time. Drawing those frames as fast as possible would still cost hundreds of
// pictures a second. So then the idle callback waits for the next frame time instead
// (eventWait), asleep until it comes or an event arrives, and an event's frame runs at once.
// A paced frame that would show the very picture on the screen is not drawn at all (see
// Display::update). The network is still polled once per frame, paced or not.
//
// The waits are not GLUT timers: the GLUT of Debian times those by the time of day, so a
// clock set back would hold the game still for as long, and one set forward would wake it
// early or never. Here every wait is measured on the clock that never steps and is never
// longer than one frame time, whatever any clock says.
#include "frameLoop.h"

#include <GL/glut.h>

#include "Display.h"
#include "eventWait.h"
#include "timing.h"

namespace {

Display* view = nullptr;
bool pacing = true;
bool resting = false;  // the next frame waits for its frame time
double due = 0;        // when that frame is due (tget)
double interval = 1.0 / 60.0;

// One frame's step of the game; then the choice of when the next one runs. waited: this
// frame waited for its frame time.
void step(bool waited) {
    const double start = tget();
    view->resting = waited;
    view->update();
    resting = pacing && view->framesMayWait();
    // Frame times count from this frame's start, so the frames of a game at rest come at the
    // display's rate however long each takes.
    if (resting) due = start + interval;
}

void idle() {
    if (!resting) {
        step(false);
        return;
    }
    const double left = due - tget();
    if (left > 0) {
        eventWait(left < interval ? left : interval);
        // Woken early by an event: GLUT takes it on its next pass, and an event that changes
        // anything runs its frame at once (frameLoopWake). A pointer only passing over the
        // window waits on for the frame time.
        if (tget() < due) return;
    }
    step(true);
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
    // The step queues the status lines for the picture that the event asked for.
    step(false);
}

void frameLoopPace(bool pace) {
    pacing = pace;
    if (!pacing) resting = false;
}
