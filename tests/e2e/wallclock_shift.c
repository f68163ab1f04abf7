/* Moves the time of day a program reads, as an NTP step, a change by hand or a resumed
 * machine moves it, and leaves every other clock alone. Preloaded into the game by the
 * clock tests (LD_PRELOAD), it adds to CLOCK_REALTIME and its variants, gettimeofday and
 * time the seconds stored as one double in the file that QUORVEL_TEST_CLOCK_SHIFT names;
 * the test rewrites that number while the game runs. The file is mapped, so a reading costs
 * no system call and sees a new value at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static const volatile double* shift;
static int (*real_clock_gettime)(clockid_t, struct timespec*);
static int (*real_gettimeofday)(struct timeval*, void*);

/* Looked up on the first reading: other libraries' initialisers may read a clock before
 * this library's would have run. */
static void start(void) {
    static int started;
    if (started) return;
    started = 1;
    real_clock_gettime = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    real_gettimeofday = (int (*)(struct timeval*, void*))dlsym(RTLD_NEXT, "gettimeofday");
    const char* path = getenv("QUORVEL_TEST_CLOCK_SHIFT");
    if (path == NULL) return;
    int fd = open(path, O_RDONLY);
    if (fd < 0) return;
    void* p = mmap(NULL, sizeof(double), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (p != MAP_FAILED) shift = (const volatile double*)p;
}

/* The shift in nanoseconds. */
static int64_t shift_ns(void) {
    return shift != NULL ? (int64_t)(*shift * 1e9) : 0;
}

static void add(int64_t* sec, int64_t* sub, int64_t per_sec, int64_t delta) {
    int64_t total = *sub + delta % per_sec;
    *sec += delta / per_sec + total / per_sec;
    total %= per_sec;
    if (total < 0) {
        total += per_sec;
        *sec -= 1;
    }
    *sub = total;
}

static int is_wall(clockid_t id) {
    return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE || id == CLOCK_TAI;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
    start();
    int r = real_clock_gettime(id, ts);
    if (r == 0 && is_wall(id)) {
        int64_t sec = ts->tv_sec, nsec = ts->tv_nsec;
        add(&sec, &nsec, 1000000000, shift_ns());
        ts->tv_sec = (time_t)sec;
        ts->tv_nsec = (long)nsec;
    }
    return r;
}

int gettimeofday(struct timeval* tv, void* tz) {
    start();
    int r = real_gettimeofday(tv, tz);
    if (r == 0) {
        int64_t sec = tv->tv_sec, usec = tv->tv_usec;
        add(&sec, &usec, 1000000, shift_ns() / 1000);
        tv->tv_sec = (time_t)sec;
        tv->tv_usec = (suseconds_t)usec;
    }
    return r;
}

time_t time(time_t* out) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (out != NULL) *out = ts.tv_sec;
    return ts.tv_sec;
}
