// The bounded wait for the window system's next event. GLUT runs its idle callback without
// pause and sleeps only when it has none, until its next timer, which the GLUT of Debian times
// by the time of day: a clock set back an hour would hold the game still for an hour. So the
// frame loop keeps its idle callback and waits here itself, on the connection GLUT draws
// through (X11) or the thread's message queue (Windows).
#include "eventWait.h"

#ifndef _WIN32

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

void eventWait(double seconds) {
    if (!(seconds > 0)) return;
    timespec timeout;
    timeout.tv_sec = time_t(seconds);
    timeout.tv_nsec = long((seconds - double(timeout.tv_sec)) * 1e9);
    // GLUT makes its window's context current, so this is the connection it reads events from.
    ::Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        nanosleep(&timeout, nullptr);
        return;
    }
    // Events already read from the connection wait in Xlib's queue, where a poll of the socket
    // would not see them. XPending also sends what Xlib has buffered, so that the server is not
    // left waiting for requests while the program waits for its answer.
    if (XPending(display) > 0) return;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    // A signal or the timeout ends the wait early or on time; either way the next pass of the
    // loop looks again.
    ppoll(&connection, 1, &timeout, nullptr);
}

#else

#include <windows.h>

void eventWait(double seconds) {
    if (!(seconds > 0)) return;
    // Messages already in the queue (seen by an earlier peek but not yet taken) end the wait
    // at once too.
    const DWORD ms = DWORD(seconds * 1000 + 0.5);
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

#endif
