// Wall-clock timing: gettimeofday on POSIX systems. The marks are process-wide, because the
// one game view is their only user.
#include "timing.h"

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

double tval() {
    return seconds(_tend) - seconds(_tstart);
}
