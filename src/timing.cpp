// Wall-clock timing: gettimeofday on POSIX systems, the performance counter on Windows. The
// marks are process-wide, because the one game view is their only user.
#include "timing.h"

#ifndef _WIN32

#include <sys/time.h>

static timeval _tstart;
static timeval _tend;

static double seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1000000.0;
}

double tget() {
    timeval now;
    gettimeofday(&now, nullptr);
    return seconds(now);
}

void tmarkStart() {
    gettimeofday(&_tstart, nullptr);
}

void tmarkEnd() {
    gettimeofday(&_tend, nullptr);
}

#else

#include <windows.h>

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

#endif

double tval() {
    return seconds(_tend) - seconds(_tstart);
}
