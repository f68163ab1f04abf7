// Timing on a clock that never steps: CLOCK_MONOTONIC on POSIX systems, the performance
// counter on Windows. The time of day would do for intervals only until it is set: an NTP
// correction, a change by hand or a resumed laptop moves it by any amount, either way, and a
// frame rate, a player's clock or a wait measured across that step would be wrong by as much.
// The marks are process-wide, because the one game view is their only user. Also the frame
// time of a game at rest: the display's refresh where the system tells it.
#include "timing.h"

#ifndef _WIN32

#include <time.h>

static timespec _tstart;
static timespec _tend;

static double seconds(const timespec& t) {
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The clock counts from some moment at boot and stands still while the system is suspended
// (CLOCK_BOOTTIME would go on): a player is not charged for the time the lid was shut.
static timespec now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

double tget() {
    return seconds(now());
}

void tmarkStart() {
    _tstart = now();
}

void tmarkEnd() {
    _tend = now();
}

// The X server knows the refresh only through extensions that GLUT does not use; a game
// at rest needs no more than the common rate.
double tframeInterval() {
    return 1.0 / 60.0;
}

void tfineWaits() {}

#else

#include <windows.h>
#include <mmsystem.h>

static LARGE_INTEGER _tstart;
static LARGE_INTEGER _tend;

// Counter ticks per second. Fixed while the system runs, so it is asked for once.
static double frequency() {
    static const double ticks = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    return ticks;
}

static double seconds(const LARGE_INTEGER& t) {
    return double(t.QuadPart) / frequency();
}

double tget() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return seconds(now);
}

void tmarkStart() {
    QueryPerformanceCounter(&_tstart);
}

void tmarkEnd() {
    QueryPerformanceCounter(&_tend);
}

double tframeInterval() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    // 0 and 1 stand for the hardware's default rate; an absurd rate is not believed.
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency >= 24 && mode.dmDisplayFrequency <= 500)
        return 1.0 / double(mode.dmDisplayFrequency);
    return 1.0 / 60.0;
}

void tfineWaits() {
    // Asked for once for the whole run; the system restores its rate when the process ends.
    static const bool asked = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)asked;
}

#endif

double tval() {
    return seconds(_tend) - seconds(_tstart);
}
