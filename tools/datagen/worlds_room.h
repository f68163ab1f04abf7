// Helpers for the two room worlds: the room is the box itself, so every picture point is a
// point on a wall, the floor or the ceiling, addressed in that surface's own coordinates.
#pragma once

#include <cmath>

#include "worlds_box.h"

namespace datagen {
namespace sky {

// A point of the room: which surface, and where on it. On the walls u runs from -1 (left)
// to +1 (right) as seen from the middle of the room and v from -1 (floor) to +1 (ceiling);
// on the floor and the ceiling u = x and v = z.
struct RoomPoint {
    Face surface;
    float u, v;
    Vec3 p;  // the point on the unit cube
};

inline RoomPoint roomPoint(Vec3 point) {
    const CubePoint c = onCube(point);
    const Vec3 p = {c.x, c.y, c.z};
    switch (c.face) {
        case FRONT:
            return {c.face, c.x, c.y, p};
        case XPOS:
            return {c.face, c.z, c.y, p};
        case BACK:
            return {c.face, -c.x, c.y, p};
        case XNEG:
            return {c.face, -c.z, c.y, p};
        default:
            return {c.face, c.x, c.z, p};
    }
}

// Soft darkening into the room's edges and corners. It depends only on the distances to the
// edges of the point's own surface and each edge is shared by two surfaces at distance zero,
// so both sides of every edge get the same value.
inline float cornerShade(const RoomPoint& r, float strength, float reach) {
    float a, b;
    if (r.surface == TOP || r.surface == BOTTOM) {
        a = 1.0f - std::fabs(r.p.x);
        b = 1.0f - std::fabs(r.p.z);
    } else {
        a = 1.0f - std::fabs(r.u);
        b = 1.0f - std::fabs(r.v);
    }
    return (1.0f - strength * std::exp(-a / reach)) * (1.0f - strength * std::exp(-b / reach));
}

// Distance from the point to the nearest edge of the floor (0 at the walls).
inline float floorEdgeDistance(const RoomPoint& r) {
    return 1.0f - std::fmax(std::fabs(r.u), std::fabs(r.v));
}

// Horizontal wall coordinate of the wall nearest to a floor or ceiling point, so that
// borders along the walls can continue the walls' own patterns.
inline float nearestWallU(const RoomPoint& r) {
    if (std::fabs(r.p.z) >= std::fabs(r.p.x)) return r.p.z < 0 ? r.p.x : -r.p.x;
    return r.p.x > 0 ? r.p.z : -r.p.z;
}

// Value noise on a wall that repeats from wall to wall: where two walls meet, one is at
// u = +1 and the other at u = -1, so a period of 2 in u carries the noise round the corner.
// `perUnit` lattice cells per unit of u (an integer), `kv` cells per unit of v.
inline float wallNoise(float u, float v, int perUnit, float kv, uint32_t seed) {
    return valueNoise((u + 1.0f) * float(perUnit), (v + 1.0f) * kv, seed, 2 * perUnit);
}

// Fraction of a repeating pattern of period `period` at x, in [0, 1).
inline float cycle(float x, float period) {
    const float f = x / period;
    return f - std::floor(f);
}

}  // namespace sky
}  // namespace datagen
