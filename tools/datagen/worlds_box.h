// Skybox painting: each world is a colour as a function of the view direction, and every
// face picture is filled by asking that function for the direction at which the game draws
// each of its pixels. Neighbouring faces therefore meet without seams by construction.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "noise.h"
#include "portable_math.h"

namespace datagen {
namespace sky {

struct Vec3 {
    float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 normalize(Vec3 a) {
    return a * (1.0f / std::sqrt(dot(a, a)));
}

// Display colour, components nominally in [0, 1] (clamped when written).
struct Rgb {
    float r, g, b;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb rgb8(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float smoothstep(float e0, float e1, float v) {
    return smoothstep01(clamp01((v - e0) / (e1 - e0)));
}
// 1 inside [lo, hi], 0 outside, with soft edges `w` wide (keeps edges free of stair steps).
inline float band(float v, float lo, float hi, float w) {
    return smoothstep(lo - w, lo + w, v) * (1.0f - smoothstep(hi - w, hi + w, v));
}
inline float box2(float u, float v, float u0, float u1, float v0, float v1, float w) {
    return band(u, u0, u1, w) * band(v, v0, v1, w);
}

const float PI = 3.14159265f;

// Azimuth of a direction as a fraction of the full turn, 0 to 1 (0.5 straight ahead at z = -1).
inline float turnOf(Vec3 d) {
    return portableAtan2(d.x, -d.z) / (2.0f * PI) + 0.5f;
}

// Noise in [0, 1] with its contrast stretched: sums of octaves crowd around one half.
inline float stretched(float v, float k) {
    return clamp01((v - 0.5f) * k + 0.5f);
}
// Sharp crests where the noise passes one half, as along mountain ridges.
inline float ridged(float v) {
    const float r = 1.0f - std::fabs(2.0f * v - 1.0f);
    return r * r;
}

// A closed profile round the horizon (such as the crest of a mountain range), tabulated once
// because the periodic noise behind it is far more costly than a table look-up per pixel.
class Profile {
public:
    template <class F>
    explicit Profile(F f) : values_(N + 1) {
        for (int i = 0; i <= N; ++i) values_[i] = f(float(i) / N);
    }
    float at(float u) const {
        const float x = (u - std::floor(u)) * N;
        const int i = int(x);
        return values_[i] + (values_[i + 1] - values_[i]) * (x - float(i));
    }

private:
    static const int N = 4096;
    std::vector<float> values_;
};

// The six faces as the game draws them (top, bottom, front z = -1, x = -1, x = +1, back z = +1).
enum Face { TOP, BOTTOM, FRONT, XNEG, XPOS, BACK, FACE_COUNT };

// Point on the box (half-size 1, faces reaching 1.01) at which the game draws texture
// coordinate (s, t) of the face.
Vec3 facePoint(Face face, float s, float t);

// Point on the unit cube in the direction of p, and which face plane it lies on. Rooms are
// painted on these cube points; the extra 0.01 of each face shows the neighbouring wall.
struct CubePoint {
    Face face;
    float x, y, z;
};
CubePoint onCube(Vec3 p);

using SkyColour = Rgb (*)(Vec3 point);

// Writes the six faces of one world. `files` names the picture of each face in Face order;
// `colour` receives the unnormalised box point of a pixel (normalise it for a direction).
bool writeSkybox(const std::string& dir, const char* const files[FACE_COUNT], SkyColour colour,
                 int size, bool rle);

// The four worlds.
Rgb alpsColour(Vec3 point);
Rgb teamColour(Vec3 point);
Rgb valleyColour(Vec3 point);
Rgb livingRoomColour(Vec3 point);

}  // namespace sky
}  // namespace datagen
