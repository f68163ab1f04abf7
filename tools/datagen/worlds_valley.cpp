// "The Dark Valey": a mountain valley at night under the moon and the Milky Way, with a
// river, dark woods and the lights of a village on the valley floor.
#include <algorithm>
#include <cmath>

#include "worlds_box.h"

namespace datagen {
namespace sky {

namespace {

const Vec3 MOON = normalize({-0.55f, 0.42f, -0.62f});
const Vec3 GALAXY_POLE = normalize({0.62f, 0.38f, -0.45f});
const Rgb MIST = {0.085f, 0.105f, 0.17f};

// Crest elevations (radians) of the far snowy range and the near dark ridges.
struct Crests {
    Profile far{[](float u) {
        const float massif = stretched(fbm(u * 5.0f, 2.5f, 71u, 2, 5), 2.0f);
        const float jag = ridged(fbm(u * 16.0f, 4.5f, 72u, 5, 16));
        return 0.0f + 0.12f * massif + 0.13f * jag * (0.25f + massif);
    }};
    // Wooded: fine jitter along the crest stands for the tree tops.
    Profile near{[](float u) {
        return -0.07f + 0.12f * stretched(fbm(u * 8.0f, 6.5f, 73u, 5, 8), 2.2f) +
               0.006f * fbm(u * 700.0f, 0.5f, 76u, 2, 700);
    }};
};

const Crests& crests() {
    static const Crests table;
    return table;
}

// Stars on a grid of cells of about equal size on the sphere: rows of constant elevation,
// each divided into as many cells as fit round its circle. Each pixel looks at the two rows
// and, in each, the two cells nearest to it, so stars straddle cell borders without being cut.
float starLight(float u, float el, float density, Rgb& tint) {
    const float rows = 260.0f;  // cells along a half circle of elevation
    const float cell = PI / rows;
    const float across = 2.0f * PI * std::cos(el);
    const int firstRow = int(std::floor((el + 0.5f * PI) / cell - 0.5f));
    float light = 0.0f;
    for (int r = firstRow; r <= firstRow + 1; ++r) {
        if (r < 0 || r >= int(rows)) continue;
        const float rowEl = (float(r) + 0.5f) * cell - 0.5f * PI;
        const int count = std::max(1, int(std::cos(rowEl) * 2.0f * rows + 0.5f));
        const int firstCol = int(std::floor(u * float(count) - 0.5f));
        const int seed = int(uint32_t(r) * 7919u);
        for (int c = firstCol; c <= firstCol + 1; ++c) {
            const int wrapped = (c + count) % count;
            if (hashUnit(wrapped, seed, 81u) > density) continue;
            const float su =
                (float(c) + 0.15f + 0.7f * hashUnit(wrapped, seed, 82u)) / float(count);
            const float se =
                (float(r) + 0.15f + 0.7f * hashUnit(wrapped, seed, 83u)) * cell - 0.5f * PI;
            const float du = (u - su) * across, de = el - se;
            const float dist2 = (du * du + de * de) / (cell * cell);
            // Most stars are faint; a few are bright and a little larger.
            const float m = hashUnit(wrapped, seed, 84u);
            const float m3 = m * m * m;
            const float size = 0.04f + 0.06f * m3;
            if (dist2 > 8.0f * size) continue;
            const float s = (0.1f + 1.3f * m3 * m3) * std::exp(-dist2 / size);
            if (s > light) {
                light = s;
                const float k = hashUnit(wrapped, seed, 85u);
                tint = k < 0.25f ? Rgb{1.0f, 0.86f, 0.7f}
                                 : (k > 0.8f ? Rgb{0.75f, 0.85f, 1.0f} : Rgb{1.0f, 1.0f, 1.0f});
            }
        }
    }
    return light;
}

Rgb skyColour(Vec3 d, bool withStars) {
    const float up = clamp01(d.y);
    Rgb c = mix(rgb8(26, 34, 62), rgb8(3, 6, 20), std::pow(up, 0.45f));

    // The Milky Way: a faint band along a great circle, broken by dark dust lanes.
    const float across = dot(d, GALAXY_POLE);
    const float glowBand = std::exp(-across * across / 0.03f);
    float milky = 0.0f;
    if (glowBand > 0.03f) {
        const Vec3 a = normalize({GALAXY_POLE.z, 0.0f, -GALAXY_POLE.x});
        const Vec3 b = {GALAXY_POLE.y * a.z - GALAXY_POLE.z * a.y,
                        GALAXY_POLE.z * a.x - GALAXY_POLE.x * a.z,
                        GALAXY_POLE.x * a.y - GALAXY_POLE.y * a.x};
        const float along = portableAtan2(dot(d, b), dot(d, a)) / (2.0f * PI) + 0.5f;
        const float cloud = fbm(along * 24.0f, across * 24.0f, 86u, 3, 24);
        const float dust = smoothstep(0.5f, 0.7f, fbm(along * 20.0f, across * 30.0f, 87u, 2, 20));
        milky = glowBand * (0.4f + 0.9f * cloud) *
                (1.0f - 0.6f * dust * std::exp(-across * across / 0.01f));
        c = c + rgb8(64, 66, 84) * (milky * 0.9f);
    }

    // The moon with its halo; the disc shows a few darker seas.
    const float toMoon = dot(d, MOON);
    c = c + rgb8(70, 80, 110) * (0.5f * std::pow(clamp01(toMoon), 60.0f)) +
        rgb8(90, 96, 120) * (0.4f * std::pow(clamp01(toMoon), 900.0f));
    const float disc = smoothstep(0.99955f, 0.99965f, toMoon);
    if (disc > 0.0f) {
        const float seas = fbm(d.x * 220.0f, d.y * 220.0f + d.z * 120.0f, 88u, 3);
        const Rgb face =
            mix(rgb8(250, 246, 226), rgb8(186, 184, 172), smoothstep(0.45f, 0.6f, seas));
        c = mix(c, face, disc);
    }

    if (withStars && d.y > -0.05f && disc < 1.0f) {
        Rgb tint{1, 1, 1};
        const float el = portableAsin(d.y);
        const float s = starLight(turnOf(d), el, 0.22f + 0.35f * glowBand, tint);
        // Stars fade in the mist near the horizon and in the moon's glare.
        const float seen =
            smoothstep(-0.02f, 0.12f, d.y) * (1.0f - std::pow(clamp01(toMoon), 40.0f));
        c = c + tint * (s * seen);
    }
    return c;
}

// A range seen against the sky: dark rock, its snow faintly lit by the moon.
Rgb farRange(Vec3 d, float u, float el, float crest) {
    const float x = u * 2.0f * PI * 16.0f, y = el * 13.0f;
    const float h = ridged(fbm(x, y, 74u, 4));
    const float hu = ridged(fbm(x + 0.2f, y, 74u, 4));
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    const Vec3 fwd = {d.x / len, 0.0f, d.z / len};
    const Vec3 right = {-fwd.z, 0.0f, fwd.x};
    const Vec3 n = normalize(fwd * -1.0f + right * ((h - hu) * 2.5f) + Vec3{0.0f, 0.6f, 0.0f});
    const float lit = clamp01(dot(n, MOON) + 0.15f);
    // Snow caps the high peaks and reaches down their gullies.
    const float cap =
        smoothstep(0.05f, 0.09f, crest) * smoothstep(0.06f, 0.02f, crest - el - 0.04f * h);
    const float snow = cap * smoothstep(0.8f, 0.45f, h);
    Rgb c = mix(rgb8(16, 20, 34), rgb8(92, 102, 132), snow * (0.25f + 0.75f * lit));
    c = c * (0.75f + 0.45f * lit);
    return mix(c, MIST, 0.35f * smoothstep(0.06f, -0.02f, el));
}

Rgb nearRidge(float u, float el, float crest) {
    const float trees = valueNoise(u * 2600.0f, el * 900.0f, 75u);
    // Moonlight catches the tree tops along the crest.
    const float rim = smoothstep(0.008f, 0.0f, crest - el);
    const Rgb c = mix(rgb8(6, 9, 14), rgb8(12, 16, 22), trees) + rgb8(30, 36, 52) * (rim * 0.3f);
    // Mist lies in the valley at the foot of the ridges.
    return mix(c, MIST, 0.8f * smoothstep(crest - 0.03f, crest - 0.075f, el));
}

// The valley floor on a ground plane below the eye; (gx, gz) in units of the eye's height.
Rgb valleyFloor(Vec3 d, float gx, float gz, float dist) {
    const float detail = std::exp(-dist * 0.5f);
    const float broad = fbm(gx * 1.6f, gz * 1.6f, 91u, 3);
    // Meadows and fields in moonlight.
    Rgb c = mix(rgb8(18, 30, 32), rgb8(34, 48, 50), smoothstep(0.3f, 0.7f, broad));
    // A patchwork of fields, each its own shade, parted by dark hedges.
    // The field borders wander, as they follow old boundaries and the lie of the land.
    const float wx = valueNoise(gx * 2.5f, gz * 2.5f, 100u) - 0.5f;
    const float wz = valueNoise(gx * 2.5f + 9.0f, gz * 2.5f, 100u) - 0.5f;
    const float px = gx * 4.5f + 0.3f * gz + 1.2f * wx, pz = gz * 7.0f - 0.25f * gx + 1.6f * wz;
    const int fx = int(std::floor(px)), fz = int(std::floor(pz));
    const float tone = hashUnit(fx, fz, 92u);
    c = c * (0.8f + 0.45f * tone * detail);
    const float ex = std::fmin(px - float(fx), 1.0f - (px - float(fx)));
    const float ez = std::fmin(pz - float(fz), 1.0f - (pz - float(fz)));
    const float hedge = smoothstep(0.035f, 0.01f, std::fmin(ex, ez));
    c = mix(c, rgb8(10, 16, 16), hedge * 0.6f * detail);

    // Woods: dark masses with moonlit crowns close by.
    const float wood = smoothstep(0.5f, 0.58f, fbm(gx * 1.2f - 3.0f, gz * 1.2f, 93u, 3));
    if (wood > 0.0f) {
        const float crowns = valueNoise(gx * 70.0f, gz * 70.0f, 94u);
        const Rgb trees =
            mix(rgb8(6, 12, 14), rgb8(20, 32, 36), crowns * detail + 0.3f * (1 - detail));
        c = mix(c, trees, wood);
    }

    // The river, mirroring the night sky.
    const float course = gz + 0.32f * std::sin(gx * 2.1f + 0.4f) + 0.18f * std::sin(gx * 4.7f) +
                         0.3f * (valueNoise(gx * 0.6f, 2.5f, 95u) - 0.5f);
    const float river = band(course, -0.06f, 0.06f, 0.012f);
    const float bank = band(course, -0.085f, 0.085f, 0.01f) * (1.0f - river);
    c = mix(c, rgb8(44, 50, 48), bank * 0.7f);
    if (river > 0.0f) {
        const float ripple = fbm(gx * 40.0f, gz * 12.0f, 96u, 2);
        const Vec3 mirrored = {d.x, -d.y, d.z};
        Rgb water = skyColour(mirrored, false) * (0.6f + 0.3f * ripple);
        // The rippled surface spreads the moon's reflection into a broad sheen.
        const float sheen = std::pow(clamp01(dot(mirrored, MOON)), 6.0f);
        water = water + rgb8(20, 26, 38) + rgb8(120, 130, 150) * (sheen * (0.4f + 0.8f * ripple));
        c = mix(c, water, river);
    }

    // A village on the near bank: roofs and warm windows.
    const float vx = gx - 0.35f, vz = gz + 0.62f;
    const float village = smoothstep(0.26f, 0.16f, std::sqrt(vx * vx + vz * vz * 1.6f));
    if (village > 0.0f) {
        const float cells = 34.0f;
        const float fx = gx * cells, fz = gz * cells;
        const int ix = int(std::floor(fx)), iz = int(std::floor(fz));
        const float h = hashUnit(ix, iz, 97u);
        if (h < village * 0.75f) {
            const float lx = fx - float(ix), lz = fz - float(iz);
            const float house = box2(lx, lz, 0.18f, 0.82f, 0.25f, 0.75f, 0.03f);
            const Rgb roof = mix(rgb8(34, 30, 32), rgb8(52, 46, 44), lz);
            c = mix(c, roof, house);
            const float wx = lx - 0.5f, wz = lz - (h > 0.4f ? 0.28f : 0.72f);
            const float window = std::exp(-(wx * wx * 6.0f + wz * wz * 40.0f) * 8.0f);
            c = c +
                rgb8(255, 190, 90) * (window * 1.2f * (hashUnit(ix, iz, 98u) > 0.3f ? 1.0f : 0.0f));
        }
        // The glow of the lit windows on the air above the village.
        c = c + rgb8(60, 40, 20) * (village * 0.35f);
    }

    // Mist gathers along the valley and in the distance.
    const float mist = 1.0f - std::exp(-dist * 0.16f);
    return mix(
        c, MIST,
        clamp01(mist + 0.15f * smoothstep(0.5f, 0.8f, valueNoise(gx * 0.8f, gz * 0.8f, 99u))));
}

}  // namespace

Rgb valleyColour(Vec3 point) {
    const Vec3 d = normalize(point);
    const float el = portableAsin(d.y);
    if (el > 0.3f) return skyColour(d, true);
    const float u = turnOf(d);
    const Crests& t = crests();
    const float farCrest = t.far.at(u), nearCrest = t.near.at(u);
    const float edge = 0.0015f;
    if (el < nearCrest - 0.07f) {
        const float gx = d.x / -d.y, gz = d.z / -d.y;
        return valleyFloor(d, gx, gz, std::sqrt(gx * gx + gz * gz));
    }
    if (el > farCrest + edge) return skyColour(d, true);
    if (el > nearCrest + edge) {
        return mix(farRange(d, u, el, farCrest), skyColour(d, true),
                   smoothstep(-edge, edge, el - farCrest));
    }
    Rgb c = nearRidge(u, el, nearCrest);
    c = mix(c, farRange(d, u, el, farCrest), smoothstep(-edge, edge, el - nearCrest));
    // The ridges rise out of the misty far end of the valley floor.
    const float rise = smoothstep(nearCrest - 0.07f, nearCrest - 0.03f, el);
    if (rise < 1.0f && d.y < -0.01f) {
        const float gx = d.x / -d.y, gz = d.z / -d.y;
        c = mix(valleyFloor(d, gx, gz, std::sqrt(gx * gx + gz * gz)), c, rise);
    }
    return c;
}

}  // namespace sky
}  // namespace datagen
