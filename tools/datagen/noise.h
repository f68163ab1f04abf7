// Deterministic pseudo-random numbers and value noise for the generated pictures.
// Nothing here depends on the C library's rand(), so the bytes are the same on every run.
#pragma once

#include <cmath>
#include <cstdint>

namespace datagen {

inline uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash2(int x, int y, uint32_t seed) {
    return hash32(uint32_t(x) * 0x9E3779B1U ^ hash32(uint32_t(y) + seed * 0x85EBCA77U));
}

// Uniform in [0, 1).
inline float hashUnit(int x, int y, uint32_t seed) {
    return float(hash2(x, y, seed) >> 8) / 16777216.0f;
}

// Small deterministic generator (xorshift) for sequences such as star fields.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(hash32(seed) | 1u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return float(next() >> 8) / 16777216.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

inline float smoothstep01(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Smooth value noise in [0, 1); `period` > 0 makes it tile with that period (in lattice cells).
inline float valueNoise(float x, float y, uint32_t seed, int period = 0) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = smoothstep01(x - float(x0)), fy = smoothstep01(y - float(y0));
    auto corner = [&](int cx, int cy) {
        if (period > 0) {
            cx = ((cx % period) + period) % period;
            cy = ((cy % period) + period) % period;
        }
        return hashUnit(cx, cy, seed);
    };
    const float a = corner(x0, y0), b = corner(x0 + 1, y0);
    const float c = corner(x0, y0 + 1), d = corner(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal sum of `octaves` noise layers, in [0, 1).
inline float fbm(float x, float y, uint32_t seed, int octaves, int period = 0) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + uint32_t(o) * 101u, period);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        if (period > 0) period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace datagen
