// Shared by the benchmark programs: a monotonic clock and the order statistics they print.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

// Seconds on a clock that never jumps.
inline double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The value at fraction q (0 to 1) of the sorted values, by the nearest rank; 0 for none.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::clamp(q, 0.0, 1.0) * double(v.size() - 1) + 0.5;
    return v[std::min(v.size() - 1, size_t(rank))];
}

// The middle value, or the mean of the two middle ones; 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
