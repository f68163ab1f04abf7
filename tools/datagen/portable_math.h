// The arctangent and arcsine computed with nothing but additions, multiplications,
// divisions and square roots, which IEEE arithmetic rounds alike on every processor: the C
// library's atan2f and asinf give results that differ in the last bit between amd64 and
// arm64 or s390x (fused multiply-adds) and 32-bit x86 (x87 code), and the generated files
// must be the same byte for byte everywhere. Accurate to about 1e-16, then rounded to float.
#pragma once

#include <cmath>

namespace datagen {

namespace portable {

constexpr double PI = 3.14159265358979323846;

// atan(t) for t in [0, 1]. Above tan(pi / 12) the identity
// atan(t) = pi / 6 + atan((sqrt(3) t - 1) / (sqrt(3) + t)) brings t below it, where the
// series t - t^3 / 3 + t^5 / 5 - ... has fallen under 1e-22 after twenty terms.
inline double atanUnit(double t) {
    const double TAN_PI_12 = 0.26794919243112270;  // 2 - sqrt(3)
    const double SQRT_3 = 1.7320508075688772;
    double offset = 0.0;
    if (t > TAN_PI_12) {
        t = (SQRT_3 * t - 1.0) / (SQRT_3 + t);
        offset = PI / 6.0;
    }
    const double t2 = t * t;
    double power = t, sum = t;
    for (int k = 1; k <= 20; ++k) {
        power *= -t2;
        sum += power / double(2 * k + 1);
    }
    return offset + sum;
}

// The angle of (x, y) in [-pi, pi], with the C library's signs at zeros.
inline double atan2(double y, double x) {
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ay == 0.0 && ax == 0.0)
        a = 0.0;
    else
        a = ay <= ax ? atanUnit(ay / ax) : PI / 2.0 - atanUnit(ax / ay);
    if (std::signbit(x)) a = PI - a;
    return std::copysign(a, y);
}

}  // namespace portable

inline float portableAtan2(float y, float x) {
    return float(portable::atan2(y, x));
}

inline float portableAsin(float x) {
    const double d = x;
    return float(portable::atan2(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

}  // namespace datagen
