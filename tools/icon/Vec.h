// The little vector algebra of the icon renderer: 3-vectors and rigid frames.
#pragma once

#include <cmath>

namespace icon {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 normalize(Vec3 a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1 / l) : a;
}

// An orthonormal frame at an origin: model coordinates (x, y, z) land at
// origin + scale * (x * ax + y * ay + z * az).
struct Frame {
    Vec3 origin, ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    float scale = 1;
    Vec3 point(Vec3 m) const { return origin + (ax * m.x + ay * m.y + az * m.z) * scale; }
    Vec3 direction(Vec3 m) const { return ax * m.x + ay * m.y + az * m.z; }
};

inline float radians(float degrees) {
    return degrees * 3.14159265358979f / 180;
}

}  // namespace icon
