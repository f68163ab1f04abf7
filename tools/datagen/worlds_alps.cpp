// "Somewhere in the Alps": a summer day above an alpine meadow ringed by wooded hills,
// rocky slopes and snowy peaks.
#include <cmath>

#include "worlds_box.h"

namespace datagen {
namespace sky {

namespace {

const Vec3 SUN = normalize({0.55f, 0.62f, -0.55f});
const Rgb HAZE = {0.70f, 0.79f, 0.88f};

// Crest elevations (radians) of the three mountain layers round the horizon.
struct Crests {
    Profile peaks{[](float u) {
        const float massif = stretched(fbm(u * 4.0f, 7.5f, 12u, 2, 4), 2.0f);
        const float jag = ridged(fbm(u * 14.0f, 3.5f, 11u, 5, 14));
        return 0.01f + 0.13f * massif * massif + 0.16f * jag * (0.2f + massif);
    }};
    Profile slopes{
        [](float u) { return -0.035f + 0.12f * stretched(fbm(u * 9.0f, 5.5f, 14u, 5, 9), 2.2f); }};
    Profile hills{[](float u) {
        return -0.095f + 0.06f * stretched(fbm(u * 13.0f, 1.5f, 13u, 4, 13), 2.2f);
    }};
};

const Crests& crests() {
    static const Crests table;
    return table;
}

Rgb skyColour(Vec3 d) {
    const float up = clamp01(d.y);
    const Rgb zenith = rgb8(84, 136, 212), horizon = rgb8(200, 220, 240);
    Rgb c = mix(horizon, zenith, std::pow(up, 0.55f));
    // A thin veil of high cloud overhead, gone well above the mountains: the board mirrors the
    // top of this sky, and a deep blue there would drown its white squares and the green and
    // red marks on them.
    c = mix(c, rgb8(236, 240, 247), 0.7f * smoothstep(0.55f, 0.95f, up));
    const float toSun = dot(d, SUN);
    c = c + rgb8(255, 240, 200) * (0.35f * std::pow(clamp01(toSun), 24.0f));
    c = mix(c, rgb8(255, 253, 240), smoothstep(0.9985f, 0.9993f, toSun));

    // Clouds on a flat layer overhead, thinned out towards the horizon where they would smear.
    if (d.y > 0.04f) {
        const float k = 1.6f / d.y;
        const float cx = d.x * k + 3.0f, cz = d.z * k - 1.0f;
        const float n = fbm(cx, cz, 21u, 5);
        const float cover = smoothstep(0.50f, 0.72f, n) * smoothstep(0.04f, 0.25f, d.y);
        if (cover > 0.0f) {
            const float shade = fbm(cx + 0.35f, cz + 0.35f, 21u, 3);
            const Rgb cloud =
                mix(rgb8(255, 255, 255), rgb8(176, 188, 206), clamp01((shade - n) * 4.0f + 0.35f));
            c = mix(c, cloud, cover * 0.92f);
        }
    }
    return c;
}

// Light falling on a mountain face seen in direction d whose surface height field has the
// gradient (gu, gv) across and up the picture.
float faceLight(Vec3 d, float gu, float gv) {
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    const Vec3 fwd = {d.x / len, 0.0f, d.z / len};
    const Vec3 right = {-fwd.z, 0.0f, fwd.x};
    const Vec3 n = normalize(fwd * -1.0f + right * -gu + Vec3{0.0f, 1.0f, 0.0f} * (0.6f - gv));
    return clamp01(dot(n, SUN));
}

// Rock of a mountain face with its gullies and ridges; k scales the detail to the distance.
struct Rock {
    float light, height;
};
// k is the number of features per radian across; they are twice as tall as wide, like gullies.
Rock rockAt(Vec3 d, float u, float el, float k, uint32_t seed) {
    const float x = u * 2.0f * PI * k, y = el * k * 0.5f;
    const float e = 0.2f;
    const float h = ridged(fbm(x, y, seed, 4));
    const float hu = ridged(fbm(x + e, y, seed, 4));
    const float hv = ridged(fbm(x, y + e, seed, 4));
    return {faceLight(d, (hu - h) * 2.2f, (hv - h) * 2.2f), h};
}

// The distant snowy range.
Rgb peaks(Vec3 d, float u, float el) {
    const Rock r = rockAt(d, u, el, 14.0f, 31u);
    const float snowLine = 0.04f + 0.035f * fbm(u * 30.0f, 2.0f, 32u, 2);
    // Snow lies in the hollows of the rock and thins out on the steep ribs.
    const float snow = smoothstep(-0.012f, 0.012f, el - snowLine + (0.5f - r.height) * 0.08f) *
                       (0.6f + 0.4f * smoothstep(0.75f, 0.35f, r.height));
    const Rgb rock = mix(rgb8(84, 82, 88), rgb8(140, 130, 118), r.height);
    Rgb c = mix(rock, rgb8(250, 251, 255), snow);
    // Shadowed snow takes the blue of the sky.
    c = c * mix(rgb8(120, 138, 170), rgb8(255, 252, 246), r.light);
    return mix(c, HAZE, 0.22f);
}

// The nearer slopes: rock and scree above, dark forest below.
Rgb slopes(Vec3 d, float u, float el, float crest) {
    const Rock r = rockAt(d, u, el, 22.0f, 35u);
    const float below = crest - el;
    const float wood = smoothstep(0.02f, 0.04f, below + (r.height - 0.5f) * 0.05f);
    const Rgb rock = mix(rgb8(104, 100, 96), rgb8(150, 146, 136), r.height);
    const float trees = valueNoise(u * 2400.0f, el * 900.0f, 36u);
    const Rgb forest = mix(rgb8(30, 58, 34), rgb8(62, 94, 50), trees);
    // Alpine pasture between the forest and the bare rock.
    const Rgb pasture = mix(rgb8(96, 130, 60), rgb8(126, 150, 78), r.height);
    Rgb c = mix(rock, pasture, smoothstep(0.008f, 0.02f, below + (r.height - 0.5f) * 0.04f));
    c = mix(c, forest, wood);
    // A little old snow left high up in the gullies.
    c = mix(c, rgb8(236, 240, 246),
            (1.0f - wood) * smoothstep(0.62f, 0.8f, r.height) * smoothstep(0.02f, 0.06f, el));
    c = c * (0.5f + 0.8f * r.light);
    return mix(c, HAZE, 0.2f);
}

// A tree crown seen from above: dark disc with a lit side and a shadow below-right.
// Returns the crown's coverage (0 to 1) and darkens or lights `c` accordingly.
float trees(float gx, float gz, float density, float detail, Rgb& c) {
    const float cells = 42.0f;
    const float fx = gx * cells, fz = gz * cells;
    float cover = 0.0f;
    // The crowns may reach into neighbouring cells; look at the 2 x 2 nearest.
    const int bx = int(std::floor(fx - 0.5f)), bz = int(std::floor(fz - 0.5f));
    for (int cz = bz; cz <= bz + 1; ++cz) {
        for (int cx = bx; cx <= bx + 1; ++cx) {
            if (hashUnit(cx, cz, 61u) > density) continue;
            const float tx = float(cx) + 0.2f + 0.6f * hashUnit(cx, cz, 62u);
            const float tz = float(cz) + 0.2f + 0.6f * hashUnit(cx, cz, 63u);
            const float radius = 0.38f + 0.22f * hashUnit(cx, cz, 64u);
            const float dx = fx - tx, dz = fz - tz;
            // Shadow cast away from the sun (which stands at +x, -z).
            const float sx = dx + 0.22f, sz = dz - 0.22f;
            const float shadow = smoothstep(radius, radius * 0.6f, std::sqrt(sx * sx + sz * sz));
            c = c * (1.0f - 0.45f * shadow * detail);
            const float r = std::sqrt(dx * dx + dz * dz);
            const float crown = smoothstep(radius, radius * 0.8f, r);
            if (crown > 0.0f) {
                const float lit = clamp01(0.5f + (dx - dz) / radius * 0.6f);
                const Rgb green = mix(rgb8(18, 44, 26), rgb8(60, 100, 48), lit);
                c = mix(c, green, crown * detail);
                cover = std::fmax(cover, crown);
            }
        }
    }
    return cover;
}

// The meadow on a ground plane below the eye; (gx, gz) in units of the eye's height.
Rgb meadow(float gx, float gz, float dist) {
    const float detail = std::exp(-dist * 0.5f);
    const float broad = fbm(gx * 1.3f, gz * 1.3f, 51u, 3);
    Rgb c = mix(rgb8(92, 142, 52), rgb8(140, 172, 70), smoothstep(0.3f, 0.75f, broad));
    const float fine = fbm(gx * 16.0f, gz * 16.0f, 52u, 2);
    c = c * (1.0f + 0.2f * (fine - 0.5f) * detail);

    // Woods: a density field thick in the middle, thinning to single trees at the edges.
    const float woodland = fbm(gx * 1.1f + 7.0f, gz * 1.1f, 53u, 3);
    const float density = smoothstep(0.52f, 0.66f, woodland) * 0.95f;
    // Far away the crowns are smaller than a pixel: show their average colour instead.
    c = mix(c, rgb8(40, 72, 38), density * 0.8f * (1.0f - detail));
    float cover = 0.0f;
    if (density > 0.02f && detail > 0.02f) cover = trees(gx, gz, density, detail, c);

    // A gravel path winding across the meadow.
    const float wind =
        gz * 1.1f + 0.35f * std::sin(gx * 2.3f) + 0.4f * (valueNoise(gx * 0.7f, 0.5f, 55u) - 0.5f);
    const float path = band(wind, 0.25f, 0.28f, 0.006f) * (1.0f - cover);
    c = mix(c, rgb8(196, 180, 146), path * 0.9f);

    // A small tarn: deep blue in the middle, green-brown in the shallows, a pale stony rim.
    float shore = std::hypot(gx + 0.58f, gz - 0.45f);
    if (shore < 0.25f) shore += 0.08f * (fbm(gx * 4.0f, gz * 4.0f, 56u, 2) - 0.5f);
    c = mix(c, rgb8(170, 164, 140), band(shore, 0.19f, 0.205f, 0.004f) * 0.8f);
    const float lake = smoothstep(0.195f, 0.188f, shore);
    if (lake > 0.0f) {
        const float ripple = valueNoise(gx * 90.0f, gz * 25.0f, 57u);
        Rgb water = mix(rgb8(28, 70, 112), rgb8(74, 120, 118), smoothstep(0.08f, 0.19f, shore));
        // Sky light on the small waves.
        water = water + rgb8(150, 180, 210) * (0.18f * smoothstep(0.55f, 0.9f, ripple));
        c = mix(c, water, lake);
    }

    // Flowers: sparse bright dots that only show close by.
    const float fx = gx * 110.0f, fz = gz * 110.0f;
    const float h = hashUnit(int(std::floor(fx)), int(std::floor(fz)), 58u);
    if (h > 0.9f && detail > 0.3f) {
        const float cx = fx - std::floor(fx) - 0.5f, cz = fz - std::floor(fz) - 0.5f;
        const float bloom = smoothstep(0.12f, 0.03f, cx * cx + cz * cz) * (1.0f - density) *
                            (1.0f - lake) * (1.0f - path);
        const Rgb colour = h > 0.97f ? rgb8(252, 250, 236)
                                     : (h > 0.94f ? rgb8(240, 206, 64) : rgb8(186, 116, 206));
        c = mix(c, colour, bloom * detail);
    }
    return mix(c, HAZE, 1.0f - std::exp(-dist * 0.1f));
}

// Wooded hills closing the meadow in.
Rgb hills(Vec3 d, float u, float el) {
    const float clearings = fbm(u * 60.0f, el * 60.0f, 43u, 3);
    const float crowns = valueNoise(u * 3000.0f, el * 1100.0f, 41u);
    Rgb c = mix(rgb8(30, 62, 34), rgb8(58, 92, 46), crowns);
    c = mix(c, rgb8(100, 140, 62), 0.8f * smoothstep(0.64f, 0.7f, clearings));
    const Rock r = rockAt(d, u, el, 30.0f, 44u);
    c = c * (0.65f + 0.55f * r.light);
    return mix(c, HAZE, 0.18f);
}

}  // namespace

Rgb alpsColour(Vec3 point) {
    const Vec3 d = normalize(point);
    const float el = portableAsin(d.y);
    if (el > 0.32f) return skyColour(d);
    const float u = turnOf(d);
    const Crests& t = crests();
    const float peakCrest = t.peaks.at(u);
    const float slopeCrest = t.slopes.at(u);
    const float hillCrest = t.hills.at(u);

    // Front to back: ground, hills, slopes, peaks, sky; each crest slightly soft.
    const float edge = 0.0015f;
    Rgb c;
    if (el < hillCrest - 0.06f) {
        return meadow(d.x / -d.y, d.z / -d.y, std::sqrt(d.x * d.x + d.z * d.z) / -d.y);
    }
    if (el > peakCrest + edge) return skyColour(d);
    if (el > slopeCrest + edge) {
        c = peaks(d, u, el);
        return mix(c, skyColour(d), smoothstep(-edge, edge, el - peakCrest));
    }
    if (el > hillCrest + edge) {
        c = slopes(d, u, el, slopeCrest);
        return mix(c, peaks(d, u, el), smoothstep(-edge, edge, el - slopeCrest));
    }
    c = hills(d, u, el);
    c = mix(c, slopes(d, u, el, slopeCrest), smoothstep(-edge, edge, el - hillCrest));
    // The hills rise out of the meadow's far edge.
    const float rise = smoothstep(hillCrest - 0.06f, hillCrest - 0.035f, el);
    if (rise < 1.0f)
        c = mix(meadow(d.x / -d.y, d.z / -d.y, std::sqrt(d.x * d.x + d.z * d.z) / -d.y), c, rise);
    return c;
}

}  // namespace sky
}  // namespace datagen
