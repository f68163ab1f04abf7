// "Living Room": panelled walls with wallpaper, a wooden floor with a rug, a plain ceiling,
// and on the front wall a stone chimney breast whose raised fireplace holds glowing embers
// right where the game lets its smoke rise.
#include <cmath>

#include "worlds_room.h"

namespace datagen {
namespace sky {

namespace {

// The embers on the front wall: the smoke starts at board point (0, -5, -19), in front of
// the wall at z = -20, which is v = -0.25 on the wall scaled by 20.
const float EMBER_V = -0.25f;
const float OPENING_L = -0.2f, OPENING_R = 0.2f, OPENING_B = -0.32f, OPENING_T = -0.02f;
const float BREAST_HALF = 0.42f;

const float SKIRTING_TOP = -0.93f;
const float DADO = -0.45f;
const float CORNICE = 0.93f;
const float FLOOR_BORDER = 0.05f;

// Where the fire's light comes from, on the unit cube.
const Vec3 FIRE = {0.0f, -0.27f, -0.97f};

Rgb woodGrain(float along, float across, uint32_t seed, Rgb dark, Rgb light) {
    const float grain = valueNoise(along * 3.0f, across * 90.0f, seed);
    const float figure = valueNoise(along * 0.8f, across * 14.0f, seed + 1u);
    return mix(dark, light, clamp01(0.35f * grain + 0.65f * figure));
}

// Wood fixed to the walls, its grain running along u (rails, skirting) or along v (stiles).
// It repeats from wall to wall, so the boards continue round the corners.
Rgb wallWood(float u, float v, bool grainAlongU, uint32_t seed, Rgb dark, Rgb light) {
    float grain, figure;
    if (grainAlongU) {
        grain = wallNoise(u, v, 3, 90.0f, seed);
        figure = wallNoise(u, v, 1, 14.0f, seed + 1u);
    } else {
        grain = wallNoise(u, v, 90, 3.0f, seed);
        figure = wallNoise(u, v, 14, 0.8f, seed + 1u);
    }
    return mix(dark, light, clamp01(0.35f * grain + 0.65f * figure));
}

// Dark oak of the skirting boards. The border boards of the floor are the same wood, laid
// along the wall they follow, so floor and wall meet in one colour.
Rgb skirtingWood(float u, float v) {
    return wallWood(u, v, true, 201u, rgb8(70, 42, 24), rgb8(104, 66, 38));
}

// Cream wallpaper with a fine stripe and a small sprig pattern.
Rgb wallpaper(float u, float v) {
    // Periods that divide the wall's width exactly, so the pattern meets itself in the corners.
    const float stripe = cycle(u, 0.125f);
    Rgb c = rgb8(214, 196, 160);
    c = mix(c, rgb8(196, 172, 132), band(stripe, 0.46f, 0.54f, 0.01f));
    const float su = cycle(u + 0.0625f, 0.125f) - 0.5f, sv = cycle(v, 0.14f) - 0.5f;
    const float sprig = std::exp(-(su * su * 120.0f + sv * sv * 60.0f));
    c = mix(c, rgb8(150, 124, 96), sprig * 0.55f);
    const float su2 = cycle(u, 0.125f) - 0.5f, sv2 = cycle(v + 0.07f, 0.14f) - 0.5f;
    c = mix(c, rgb8(176, 150, 112), 0.45f * std::exp(-(su2 * su2 + sv2 * sv2) * 900.0f));
    return c;
}

// Oak panelling below the dado rail: raised panels framed by stiles and rails.
Rgb wainscot(float u, float v) {
    const float pu = cycle(u, 0.25f), pv = (v + 1.0f) / (1.0f + DADO);  // pv 0 at floor
    Rgb c = wallWood(u, v, false, 211u, rgb8(104, 64, 34), rgb8(138, 90, 50));
    const float inPanel = box2(pu, pv, 0.12f, 0.88f, 0.22f, 0.82f, 0.01f);
    const Rgb panel = woodGrain(u, v, 212u, rgb8(118, 74, 40), rgb8(152, 100, 58));
    c = mix(c, panel, inPanel);
    // Bevels: light on the top and left edges of each panel, shadow on the others.
    const float top = band(pv, 0.79f, 0.84f, 0.008f) * band(pu, 0.12f, 0.88f, 0.01f);
    const float bottom = band(pv, 0.2f, 0.25f, 0.008f) * band(pu, 0.12f, 0.88f, 0.01f);
    const float left = band(pu, 0.1f, 0.145f, 0.008f) * band(pv, 0.22f, 0.82f, 0.01f);
    const float right = band(pu, 0.855f, 0.9f, 0.008f) * band(pv, 0.22f, 0.82f, 0.01f);
    c = c * (1.0f + 0.25f * (top + left) - 0.35f * (bottom + right));
    return c;
}

// The plain wall: skirting, panelling, dado rail, wallpaper, cornice.
Rgb plainWall(float u, float v) {
    if (v < SKIRTING_TOP) {
        Rgb c = skirtingWood(u, v);
        return c * (1.0f + 0.25f * band(v, SKIRTING_TOP - 0.02f, SKIRTING_TOP, 0.005f));
    }
    if (v < DADO - 0.02f) return wainscot(u, v);
    if (v < DADO + 0.02f) {
        // The dado rail, rounded: lit on top.
        const Rgb c = wallWood(u, v, true, 213u, rgb8(92, 56, 30), rgb8(126, 82, 46));
        return c * (0.8f + 0.5f * smoothstep(DADO - 0.02f, DADO + 0.02f, v));
    }
    if (v < CORNICE) return wallpaper(u, v);
    // Cornice: a white moulding with a few shadowed grooves.
    const float k = (v - CORNICE) / (1.0f - CORNICE);
    const float grooves = 0.9f + 0.1f * std::cos(k * 3.0f * 2.0f * PI);
    return rgb8(236, 228, 214) * grooves;
}

// A rectangular frame of width w around [u0, u1] x [v0, v1]; returns its coverage.
float frame(float u, float v, float u0, float u1, float v0, float v1, float w) {
    return box2(u, v, u0 - w, u1 + w, v0 - w, v1 + w, 0.004f) *
           (1.0f - box2(u, v, u0, u1, v0, v1, 0.004f));
}

const Rgb GILT = {0.72f, 0.56f, 0.26f};

// A landscape painting: evening hills under a glowing sky.
Rgb painting(float x, float y) {  // x, y in [0, 1]
    Rgb c = mix(rgb8(236, 170, 100), rgb8(70, 90, 140), y);
    const float hill1 = 0.35f + 0.12f * std::sin(x * 5.0f + 1.0f) + 0.05f * std::sin(x * 13.0f);
    const float hill2 = 0.2f + 0.08f * std::sin(x * 7.0f + 3.0f);
    c = mix(c, rgb8(70, 84, 60), smoothstep(hill1 + 0.01f, hill1 - 0.01f, y));
    c = mix(c, rgb8(44, 58, 36), smoothstep(hill2 + 0.01f, hill2 - 0.01f, y));
    const float brush = valueNoise(x * 40.0f, y * 40.0f, 221u);
    return c * (0.9f + 0.2f * brush);
}

// Books on shelves in a bookcase spanning [u0, u1] x [v0, v1].
Rgb bookcase(float u, float v, float u0, float u1, float v0, float v1, uint32_t seed,
             float& cover) {
    cover = box2(u, v, u0, u1, v0, v1, 0.004f);
    if (cover <= 0.0f) return {0, 0, 0};
    const Rgb wood = woodGrain(v, u, seed, rgb8(84, 50, 28), rgb8(112, 70, 40));
    const float sideW = 0.025f;
    if (u < u0 + sideW || u > u1 - sideW || v > v1 - 0.04f || v < v0 + 0.05f) return wood;
    const float shelf = 0.18f;
    const float row = std::floor((v - v0 - 0.05f) / shelf);
    const float inRow = (v - v0 - 0.05f) - row * shelf;  // height above the shelf board
    if (inRow < 0.02f) return wood * 1.1f;               // the board's front edge
    Rgb back = wood * 0.45f;
    // Books: slots of equal width, each a book of its own colour and height, a few missing.
    const float slot = 0.022f;
    const int k = int(std::floor((u - u0) / slot));
    const uint32_t id = uint32_t(k) * 131u + uint32_t(row) * 7u + seed;
    const float h = hashUnit(int(id), 3, 231u);
    const float height = 0.1f + 0.05f * hashUnit(int(id), 5, 232u);
    if (h > 0.9f || inRow > 0.02f + height) {
        return back * (0.8f + 0.4f * smoothstep(0.16f, 0.02f, inRow));
    }
    static const Rgb colours[] = {rgb8(120, 30, 30),  rgb8(30, 60, 100), rgb8(40, 80, 50),
                                  rgb8(150, 120, 60), rgb8(90, 40, 70),  rgb8(180, 160, 120),
                                  rgb8(60, 40, 30),   rgb8(140, 70, 40)};
    Rgb c = colours[int(hashUnit(int(id), 7, 233u) * 8.0f) & 7];
    const float x = (u - u0) / slot - float(k);
    c = c * (0.7f + 0.45f * std::sin(x * PI));  // rounded spine
    // A gilt band across some spines.
    c = mix(c, GILT,
            0.7f * band(inRow - 0.02f, height * 0.75f, height * 0.8f, 0.002f) *
                (h > 0.45f ? 1.0f : 0.0f));
    return c;
}

// Front wall: chimney breast with the fireplace, bookcases in the alcoves either side.
Rgb frontWall(float u, float v) {
    const float au = std::fabs(u);
    if (au > BREAST_HALF) {
        float cover;
        Rgb c = plainWall(u, v);
        const float side = u < 0 ? -1.0f : 1.0f;
        const Rgb books =
            bookcase(u * side, v, 0.5f, 0.92f, -0.93f, 0.45f, u < 0 ? 241u : 242u, cover);
        c = mix(c, books, cover);
        // The breast stands out from the wall and shades the alcove next to it; skirting
        // and cornice run round it and stay as they are.
        if (v < SKIRTING_TOP || v > CORNICE) return c;
        return c * (1.0f - 0.3f * smoothstep(BREAST_HALF + 0.06f, BREAST_HALF, au));
    }
    // Stone of the chimney breast: irregular courses of warm sandstone.
    const float course = 0.07f;
    const float row = std::floor((v + 1.0f) / course);
    const float shift = hashUnit(int(row), 1, 251u) * 0.2f;
    const float bw = 0.11f + 0.04f * hashUnit(int(row), 2, 252u);
    const float col = std::floor((u + 1.0f + shift) / bw);
    const float su = (u + 1.0f + shift) / bw - col, sv = (v + 1.0f) / course - row;
    const float tone = hashUnit(int(col), int(row), 253u);
    Rgb stone = mix(rgb8(150, 128, 104), rgb8(190, 168, 136), tone);
    stone = stone * (0.9f + 0.2f * valueNoise(u * 60.0f, v * 60.0f, 254u));
    const float mortar = 1.0f - box2(su, sv, 0.03f, 0.97f, 0.07f, 0.93f, 0.02f);
    Rgb c = mix(stone, rgb8(110, 100, 88), mortar);
    // The breast's edges catch a little less light.
    c = c * (1.0f - 0.15f * smoothstep(BREAST_HALF - 0.04f, BREAST_HALF, au));

    // Skirting and cornice run round the chimney breast as round the rest of the room.
    if (v < SKIRTING_TOP || v > CORNICE) return plainWall(u, v);

    // Raised hearth: a stone slab projecting under the opening.
    const float slab = box2(u, v, -0.3f, 0.3f, OPENING_B - 0.045f, OPENING_B, 0.004f);
    c = mix(
        c,
        mix(rgb8(120, 112, 104), rgb8(170, 160, 148), smoothstep(OPENING_B - 0.045f, OPENING_B, v)),
        slab);
    c = c * (1.0f - 0.35f * box2(u, v, -0.3f, 0.3f, OPENING_B - 0.085f, OPENING_B - 0.045f, 0.01f) *
                        smoothstep(OPENING_B - 0.085f, OPENING_B - 0.045f, v));

    // Mantel shelf: a heavy dark oak beam over the opening.
    const float mantel = box2(u, v, -0.32f, 0.32f, OPENING_T + 0.01f, OPENING_T + 0.09f, 0.004f);
    if (mantel > 0.0f) {
        Rgb beam = woodGrain(u, v, 261u, rgb8(64, 38, 22), rgb8(98, 62, 36));
        beam = beam * (1.0f + 0.35f * band(v, OPENING_T + 0.075f, OPENING_T + 0.09f, 0.003f));
        c = mix(c, beam, mantel);
    }
    c = c * (1.0f - 0.3f * box2(u, v, -0.32f, 0.32f, OPENING_T - 0.0f, OPENING_T + 0.01f, 0.004f));

    // Candlesticks on the mantel.
    for (int i = -1; i <= 1; i += 2) {
        const float cu = u - 0.25f * float(i);
        const float stick =
            box2(cu, v, -0.008f, 0.008f, OPENING_T + 0.09f, OPENING_T + 0.16f, 0.002f);
        c = mix(c, rgb8(230, 222, 200), stick);
        const float fv = v - (OPENING_T + 0.175f);
        c = c + rgb8(255, 200, 110) * std::exp(-(cu * cu * 9000.0f + fv * fv * 3000.0f));
    }

    // A painting above the mantel.
    const float pu0 = -0.2f, pu1 = 0.2f, pv0 = 0.28f, pv1 = 0.6f;
    const float gilt = frame(u, v, pu0, pu1, pv0, pv1, 0.025f);
    if (box2(u, v, pu0, pu1, pv0, pv1, 0.004f) > 0.0f)
        c = mix(c, painting((u - pu0) / (pu1 - pu0), (v - pv0) / (pv1 - pv0)),
                box2(u, v, pu0, pu1, pv0, pv1, 0.004f));
    c = mix(c, GILT * (0.8f + 0.4f * valueNoise(u * 80.0f, v * 80.0f, 262u)), gilt);

    // The opening: soot-black firebox with a round-shouldered top.
    const float ou = u / (OPENING_R - OPENING_L) * 2.0f;  // -1 to 1 across
    const float shoulder = OPENING_T - 0.06f * (1.0f - std::sqrt(clamp01(1.0f - ou * ou)));
    const float opening =
        band(u, OPENING_L, OPENING_R, 0.004f) * band(v, OPENING_B, shoulder, 0.004f);
    if (opening > 0.0f) {
        // Back wall of the firebox: old bricks blackened by soot, lit from below by the embers.
        const float bu = cycle(u + 0.5f * std::floor((v + 1.0f) / 0.03f) * 0.05f, 0.05f);
        const float bv = cycle(v + 1.0f, 0.03f);
        const float brick = box2(bu, bv, 0.05f, 0.95f, 0.1f, 0.9f, 0.02f);
        const float glow =
            std::exp(-std::pow((v - EMBER_V) / 0.09f, 2.0f)) * std::exp(-u * u / 0.03f);
        Rgb inside = mix(rgb8(14, 10, 8), rgb8(34, 22, 16), brick);
        inside = inside + rgb8(200, 80, 20) * (0.6f * glow);

        // Logs on a grate, glowing embers under and between them.
        const float logBase = EMBER_V - 0.03f;
        for (int i = 0; i < 3; ++i) {
            const float lc = -0.1f + 0.1f * float(i);
            const float lv = logBase + 0.022f + (i == 1 ? 0.02f : 0.0f);
            const float lx = (u - lc) / 0.075f, ly = (v - lv) / 0.018f;
            const float log = smoothstep(1.0f, 0.85f, lx * lx * lx * lx + ly * ly);
            if (log > 0.0f) {
                const Rgb bark = mix(rgb8(40, 24, 14), rgb8(72, 44, 26),
                                     valueNoise(u * 200.0f, v * 60.0f, 271u));
                // The undersides glow where the embers touch them.
                const Rgb hot = mix(bark, rgb8(255, 120, 30), smoothstep(0.0f, -0.9f, ly) * 0.8f);
                inside = mix(inside, hot, log);
            }
        }
        // The ember bed: a low mound of glowing coals with dark crusts between bright cracks.
        const float mound = logBase - 0.03f + 0.035f * std::sqrt(clamp01(1.0f - u * u / 0.03f));
        const float bed = band(v, logBase - 0.034f, mound, 0.004f);
        const float cracks = ridged(fbm(u * 70.0f, v * 70.0f, 272u, 3));
        const Rgb ember = mix(rgb8(70, 14, 6), rgb8(255, 160, 40), smoothstep(0.2f, 0.8f, cracks));
        inside = mix(inside, ember, bed);
        // Flames: tongues of uneven height rising from the bed, yellow at the heart.
        const float rise = (v - (logBase + 0.005f)) / 0.1f;
        if (rise > -0.1f && rise < 1.0f) {
            const float reach =
                0.1f + 1.1f * stretched(fbm(u * 18.0f, v * 4.0f - 3.0f, 274u, 3), 2.0f) *
                           std::exp(-u * u / 0.012f);
            const float flame = clamp01(1.0f - rise / reach) * smoothstep(-0.1f, 0.05f, rise) *
                                band(u, -0.15f, 0.15f, 0.03f);
            const Rgb fire =
                mix(rgb8(230, 80, 10), rgb8(255, 226, 130), smoothstep(0.3f, 0.9f, flame));
            inside = mix(inside, fire, 0.9f * smoothstep(0.0f, 0.3f, flame));
        }
        // Grate bars in front.
        const float bar = band(cycle(u, 0.04f), 0.45f, 0.55f, 0.02f) *
                          band(v, logBase - 0.035f, logBase + 0.005f, 0.003f) *
                          band(u, -0.18f, 0.18f, 0.005f);
        inside = mix(inside, rgb8(20, 16, 14), bar * 0.85f);
        c = mix(c, inside, opening);
    }
    return c;
}

// Right-hand wall (x = +1): a tall window with an evening view, framed by red curtains.
Rgb windowWall(float u, float v) {
    Rgb c = plainWall(u, v);
    const float w0 = -0.3f, w1 = 0.3f, b0 = -0.38f, b1 = 0.62f;
    // The window: dusk sky, the silhouette of trees, a few first stars.
    if (box2(u, v, w0, w1, b0, b1, 0.004f) > 0.0f) {
        const float y = (v - b0) / (b1 - b0);
        Rgb out = mix(rgb8(214, 130, 90), rgb8(26, 36, 84), std::pow(y, 0.6f));
        const float treeLine = 0.22f + 0.1f * fbm(u * 12.0f, 0.5f, 281u, 3) +
                               0.05f * valueNoise(u * 90.0f, 0.5f, 282u);
        out = mix(out, rgb8(18, 20, 28), smoothstep(treeLine + 0.005f, treeLine - 0.005f, y));
        const float sx = u * 200.0f, sy = v * 200.0f;
        if (hashUnit(int(std::floor(sx)), int(std::floor(sy)), 283u) > 0.995f && y > 0.5f) {
            const float dx = sx - std::floor(sx) - 0.5f, dy = sy - std::floor(sy) - 0.5f;
            out = out + rgb8(220, 220, 200) * std::exp(-(dx * dx + dy * dy) * 12.0f) * 0.8f;
        }
        // Glazing bars.
        const float bars =
            std::fmax(band(cycle(u - w0, (w1 - w0) / 3.0f), -0.02f, 0.02f, 0.005f) +
                          band(cycle(u - w0, (w1 - w0) / 3.0f), 0.98f, 1.02f, 0.005f),
                      band(cycle(v - b0, (b1 - b0) / 4.0f), -0.015f, 0.015f, 0.004f) +
                          band(cycle(v - b0, (b1 - b0) / 4.0f), 0.985f, 1.015f, 0.004f));
        out = mix(out, rgb8(230, 224, 210), clamp01(bars));
        c = mix(c, out, box2(u, v, w0, w1, b0, b1, 0.004f));
    }
    c = mix(c, rgb8(236, 230, 216), frame(u, v, w0, w1, b0, b1, 0.02f));
    // Sill.
    c = mix(c, rgb8(240, 236, 226) * 0.95f,
            box2(u, v, w0 - 0.05f, w1 + 0.05f, b0 - 0.05f, b0 - 0.02f, 0.003f));

    // Curtains, gathered at the sides, hanging from a brass rail.
    const float rail = box2(u, v, -0.62f, 0.62f, b1 + 0.08f, b1 + 0.1f, 0.003f);
    for (int side = -1; side <= 1; side += 2) {
        const float cu = u * float(side);  // 0.2 .. 0.6 is the curtain on this side
        const float inner =
            0.2f + 0.06f * smoothstep(b1, -0.1f, v) - 0.02f * smoothstep(-0.1f, -0.8f, v);
        const float curtain = band(cu, inner, 0.58f, 0.006f) * band(v, -0.9f, b1 + 0.09f, 0.004f);
        if (curtain > 0.0f) {
            const float folds = 0.5f + 0.5f * std::cos((cu - inner) * 2.0f * PI / 0.07f);
            Rgb cloth = mix(rgb8(96, 16, 22), rgb8(168, 40, 44), folds);
            cloth = cloth * (0.85f + 0.15f * valueNoise(u * 150.0f, v * 20.0f, 284u));
            c = mix(c, cloth, curtain);
        }
    }
    c = mix(c, rgb8(190, 150, 70) * (0.8f + 0.4f * smoothstep(b1 + 0.08f, b1 + 0.1f, v)), rail);
    return c;
}

// Left-hand wall (x = -1): a sofa with cushions, a picture above, a lamp either side.
Rgb sofaWall(float u, float v) {
    Rgb c = plainWall(u, v);
    // Wall lamps: brass arms with warm shades, their light on the wallpaper.
    for (int side = -1; side <= 1; side += 2) {
        const float lu = u - 0.72f * float(side), lv = v - 0.25f;
        c = c * (1.0f + 0.5f * std::exp(-(lu * lu * 80.0f + lv * lv * 12.0f)));
        const float shadeTop = 0.03f, shadeBottom = -0.07f;
        const float halfWidth =
            0.045f + 0.025f * clamp01((shadeTop - lv) / (shadeTop - shadeBottom));
        const float shade =
            band(lu, -halfWidth, halfWidth, 0.004f) * band(lv, shadeBottom, shadeTop, 0.004f);
        c = mix(
            c, mix(rgb8(250, 214, 150), rgb8(255, 236, 190), smoothstep(shadeTop, shadeBottom, lv)),
            shade);
        c = mix(c, rgb8(170, 130, 60),
                band(lu, -0.006f, 0.006f, 0.002f) * band(lv, -0.16f, shadeBottom, 0.003f));
    }
    // Three small framed prints in a row.
    for (int i = -1; i <= 1; ++i) {
        const float pu = u - 0.24f * float(i);
        const float inner = box2(pu, v, -0.08f, 0.08f, 0.15f, 0.37f, 0.003f);
        if (inner > 0.0f) {
            const float x = (pu + 0.08f) / 0.16f, y = (v - 0.15f) / 0.22f;
            // Botanical prints: a stem with leaves on paper.
            Rgb paper = rgb8(236, 228, 206);
            const float stem =
                band(x - 0.5f - 0.05f * std::sin(y * 6.0f + float(i)), -0.01f, 0.01f, 0.004f) *
                band(y, 0.1f, 0.85f, 0.01f);
            const float lx = std::fabs(x - 0.5f) - 0.12f, ly = cycle(y, 0.2f) - 0.5f;
            const float leaf = smoothstep(0.02f, 0.01f, lx * lx * 1.0f + ly * ly * 0.3f) *
                               band(y, 0.15f, 0.8f, 0.02f);
            paper = mix(paper, rgb8(70, 110, 60), clamp01(stem + leaf));
            c = mix(c, paper, inner);
        }
        c = mix(c, rgb8(40, 30, 24), frame(pu, v, -0.08f, 0.08f, 0.15f, 0.37f, 0.018f));
    }

    // The sofa: back, two arms, seat cushions, short legs; deep green velvet.
    const Rgb velvet = rgb8(46, 84, 70);
    const float nap = 0.92f + 0.16f * valueNoise(u * 120.0f, v * 120.0f, 291u);
    const float back = box2(u, v, -0.56f, 0.56f, -0.72f, -0.36f, 0.006f);
    if (back > 0.0f) {
        // Buttoned back: a diamond pattern of small dimples.
        const float bu = cycle(u + 0.05f, 0.1f) - 0.5f, bv = cycle(v + 0.04f, 0.08f) - 0.5f;
        const float buttons = std::exp(-(bu * bu + bv * bv) * 200.0f);
        Rgb col = velvet * nap * (1.05f - 0.45f * buttons);
        col = col * (0.85f + 0.25f * smoothstep(-0.72f, -0.4f, v));
        c = mix(c, col, back);
    }
    for (int side = -1; side <= 1; side += 2) {
        const float au = u * float(side);
        const float top =
            -0.5f + 0.03f * std::sqrt(clamp01(1.0f - std::pow((au - 0.6f) / 0.07f, 2.0f)));
        const float arm = band(au, 0.52f, 0.67f, 0.006f) * band(v, -0.9f, top, 0.006f);
        const Rgb col = velvet * nap *
                        (0.75f + 0.35f * smoothstep(0.67f, 0.55f, au) * smoothstep(-0.9f, top, v));
        c = mix(c, col, arm);
    }
    // Two cushions leaning against the back.
    for (int side = -1; side <= 1; side += 2) {
        const float pu = u - 0.36f * float(side), pv = v + 0.62f;
        const float pillow =
            smoothstep(1.0f, 0.9f,
                       std::pow(std::fabs(pu) / 0.1f, 3.0f) + std::pow(std::fabs(pv) / 0.1f, 3.0f));
        const Rgb gold = rgb8(196, 150, 64) * (0.85f + 0.2f * smoothstep(-0.1f, 0.1f, pv));
        c = mix(c, gold, pillow);
    }
    const float seat = box2(u, v, -0.53f, 0.53f, -0.86f, -0.7f, 0.006f);
    if (seat > 0.0f) {
        const float cu = cycle(u + 0.53f, 1.06f / 3.0f);
        const float seam = 1.0f - band(cu, 0.02f, 0.98f, 0.01f);
        Rgb col =
            velvet * nap * (0.9f + 0.25f * smoothstep(-0.86f, -0.72f, v)) * (1.0f - 0.4f * seam);
        c = mix(c, col, seat);
    }
    const float legs = (band(std::fabs(u), 0.56f, 0.6f, 0.004f)) * band(v, -0.935f, -0.9f, 0.003f);
    c = mix(c, rgb8(50, 30, 18), legs);
    return c;
}

// Back wall: a panelled door and a long-case clock.
Rgb doorWall(float u, float v) {
    Rgb c = plainWall(u, v);
    const float d0 = 0.3f, d1 = 0.7f, top = 0.3f;
    const float door = box2(u, v, d0, d1, -0.93f, top, 0.004f);
    if (door > 0.0f) {
        Rgb wood = woodGrain(v, u, 301u, rgb8(120, 72, 38), rgb8(150, 96, 54));
        const float x = (u - d0) / (d1 - d0), y = (v + 0.93f) / (top + 0.93f);
        // Four panels, two tall above, two short below.
        const bool upper = y > 0.42f;
        const float py = upper ? (y - 0.42f) / 0.52f : (y - 0.06f) / 0.3f;
        const float px = x < 0.5f ? x / 0.5f : (x - 0.5f) / 0.5f;
        const float panel =
            box2(px, py, 0.18f, 0.82f, 0.06f, 0.94f, 0.02f) * band(y, 0.06f, 0.94f, 0.005f);
        const float lightEdge = band(py, 0.9f, 0.97f, 0.02f) + band(px, 0.14f, 0.22f, 0.02f);
        const float darkEdge = band(py, 0.03f, 0.1f, 0.02f) + band(px, 0.78f, 0.86f, 0.02f);
        wood = wood * (1.0f - 0.08f * panel + 0.15f * lightEdge * panel - 0.25f * darkEdge * panel);
        // Brass knob.
        const float kx = u - (d0 + 0.05f), ky = v + 0.35f;
        const float knob = smoothstep(0.00035f, 0.0002f, kx * kx + ky * ky);
        wood = mix(wood, rgb8(220, 180, 90) * (0.8f + 6.0f * (ky - kx)), knob);
        c = mix(c, wood, door);
    }
    c = mix(c, rgb8(232, 226, 212),
            frame(u, v, d0, d1, -0.93f, top, 0.03f) * band(v, -0.96f, top + 0.03f, 0.003f));

    // Long-case clock: hood with a round dial, trunk with a glass pendulum window, plinth.
    const float cu = u + 0.45f;
    const float caseW = std::fabs(v - 0.05f) < 0.25f ? 0.1f : 0.085f;
    const float clock = band(cu, -caseW, caseW, 0.004f) * band(v, -0.93f, 0.42f, 0.004f);
    if (clock > 0.0f) {
        Rgb wood = woodGrain(v, cu, 311u, rgb8(80, 36, 22), rgb8(116, 56, 32));
        if (v < -0.72f) wood = wood * 0.85f;  // plinth
        if (v > 0.38f) wood = wood * 1.15f;   // cresting
        const float win = box2(cu, v, -0.04f, 0.04f, -0.5f, -0.05f, 0.004f);
        if (win > 0.0f) {
            const float swing = cu + 0.015f;  // pendulum at rest, off centre
            const float rod =
                band(swing, -0.003f, 0.003f, 0.0015f) * band(v, -0.35f, -0.05f, 0.004f);
            const float bob =
                smoothstep(0.0006f, 0.0004f, swing * swing + (v + 0.37f) * (v + 0.37f));
            Rgb glass = rgb8(30, 20, 16);
            glass = mix(glass, rgb8(200, 160, 70), clamp01(rod + bob));
            wood = mix(wood, glass, win);
        }
        const float dv = v - 0.22f;
        const float r2 = cu * cu + dv * dv;
        const float dial = smoothstep(0.0053f, 0.0047f, r2);
        if (dial > 0.0f) {
            Rgb face = rgb8(238, 230, 206);
            const float ang = portableAtan2(cu, dv);
            const float tick =
                band(cycle(ang / (2.0f * PI) + 1.0f / 24.0f, 1.0f / 12.0f), 0.44f, 0.56f, 0.02f) *
                band(r2, 0.0035f, 0.0046f, 0.0002f);
            face = mix(face, rgb8(30, 24, 20), tick);
            // Hands at ten past ten.
            auto hand = [&](float a, float len, float w) {
                const float hx = std::sin(a), hy = std::cos(a);
                const float along = cu * hx + dv * hy, across = cu * hy - dv * hx;
                return band(along, 0.0f, len, 0.002f) * band(across, -w, w, 0.0015f);
            };
            face = mix(face, rgb8(20, 16, 14),
                       clamp01(hand(2.0f * PI * 10.17f / 12.0f, 0.04f, 0.003f) +
                               hand(2.0f * PI * 10.0f / 60.0f, 0.058f, 0.002f)));
            wood = mix(wood, face, dial);
        }
        wood = mix(wood, GILT, band(r2, 0.0053f, 0.0064f, 0.0002f));
        c = mix(c, wood, clock);
    }
    return c;
}

// Floor: oak boards running along x, a border of darker boards along the walls, a rug.
Rgb floorColour(const RoomPoint& r) {
    const float x = r.p.x, z = r.p.z;
    const float edge = floorEdgeDistance(r);
    Rgb c;
    if (edge < FLOOR_BORDER) {
        c = skirtingWood(nearestWallU(r), edge - 1.0f);
    } else {
        const float boardW = 0.07f;
        const float row = std::floor(z / boardW);
        const float len = 0.5f;
        const float offset = hashUnit(int(row), 0, 321u) * len;
        const float piece = std::floor((x + offset) / len);
        const float tone = hashUnit(int(piece), int(row), 322u);
        c = woodGrain(x * 4.0f, z + row * 0.37f, 323u, rgb8(120, 76, 42), rgb8(164, 112, 66));
        c = c * (0.85f + 0.25f * tone);
        const float across = z / boardW - row, alongEnd = (x + offset) / len - piece;
        const float seam =
            1.0f - band(across, 0.04f, 0.96f, 0.02f) * band(alongEnd, 0.005f, 0.995f, 0.002f);
        c = c * (1.0f - 0.45f * seam);
        // A line where the field of boards meets the border.
        c = c * (1.0f - 0.4f * band(edge, FLOOR_BORDER, FLOOR_BORDER + 0.006f, 0.002f));
    }

    // The rug: deep red field, a medallion, borders in gold and navy, fringes at the ends.
    const float rx = x / 0.62f, rz = z / 0.46f;
    const float ax = std::fabs(rx), az = std::fabs(rz);
    const float fringe = band(ax, 1.0f, 1.05f, 0.005f) * band(az, -1.0f, 0.95f, 0.01f) *
                         (0.6f + 0.4f * band(cycle(z, 0.012f), 0.2f, 0.8f, 0.1f));
    c = mix(c, rgb8(226, 212, 180), fringe);
    const float rug = band(ax, -1.0f, 1.0f, 0.004f) * band(az, -1.0f, 1.0f, 0.006f);
    if (rug > 0.0f) {
        const float m = std::fmax(ax - 0.08f, az);  // distance-like to the rug's edge
        Rgb wool = rgb8(132, 28, 32);
        wool = mix(wool, rgb8(36, 40, 80), band(m, 0.84f, 0.97f, 0.006f));
        wool = mix(wool, rgb8(200, 160, 80),
                   band(m, 0.86f, 0.88f, 0.004f) + band(m, 0.93f, 0.95f, 0.004f));
        // Repeating small motif in the navy border.
        const float motif =
            band(cycle(x + z, 0.06f), 0.4f, 0.6f, 0.05f) * band(m, 0.89f, 0.92f, 0.004f);
        wool = mix(wool, rgb8(214, 180, 110), motif * 0.8f);
        // Centre medallion: a lozenge with a stepped outline.
        const float diamond = ax * 1.2f + az;
        wool = mix(wool, rgb8(36, 40, 80), band(diamond, 0.0f, 0.52f, 0.006f));
        wool = mix(wool, rgb8(200, 160, 80), band(diamond, 0.44f, 0.48f, 0.005f));
        wool = mix(wool, rgb8(170, 48, 40), band(diamond, 0.0f, 0.26f, 0.006f));
        wool = mix(wool, rgb8(230, 206, 150), band(diamond, 0.0f, 0.08f, 0.006f));
        // Corner pieces.
        const float corner = band(std::hypot(ax - 0.82f, az - 0.78f), 0.0f, 0.09f, 0.006f);
        wool = mix(wool, rgb8(36, 40, 80), corner);
        wool = wool * (0.9f + 0.2f * valueNoise(x * 200.0f, z * 200.0f, 331u));
        c = mix(c, wool, rug);
    }
    return c;
}

// Ceiling: warm white plaster, a cornice along the walls and a moulded rose in the middle.
Rgb ceilingColour(const RoomPoint& r) {
    const float x = r.p.x, z = r.p.z;
    const float edge = floorEdgeDistance(r);
    // The plaster's unevenness fades out into the cornice, which matches the walls' one.
    const float plaster = valueNoise(x * 30.0f, z * 30.0f, 341u) - 0.5f;
    Rgb c = rgb8(236, 228, 214) * (1.0f + 0.025f * plaster * smoothstep(0.0f, 0.05f, edge));
    const float k = clamp01(edge / 0.07f);
    c = c * (0.9f + 0.1f * std::cos(k * 3.0f * 2.0f * PI * 0.5f) * (1.0f - k) + 0.1f * k);
    const float rr = std::sqrt(x * x + z * z);
    const float rose = band(rr, 0.12f, 0.14f, 0.005f) + 0.6f * band(rr, 0.17f, 0.18f, 0.004f);
    const float petals =
        band(rr, 0.04f, 0.11f, 0.005f) * (0.5f + 0.5f * std::cos(portableAtan2(z, x) * 12.0f));
    c = c * (1.0f - 0.12f * clamp01(rose) + 0.06f * petals);
    return c;
}

}  // namespace

Rgb livingRoomColour(Vec3 point) {
    const RoomPoint r = roomPoint(point);
    Rgb c;
    switch (r.surface) {
        case FRONT:
            c = frontWall(r.u, r.v);
            break;
        case XPOS:
            c = windowWall(r.u, r.v);
            break;
        case XNEG:
            c = sofaWall(r.u, r.v);
            break;
        case BACK:
            c = doorWall(r.u, r.v);
            break;
        case BOTTOM:
            c = floorColour(r);
            break;
        default:
            c = ceilingColour(r);
            break;
    }
    // Lamp-lit room: warm light fading up into the ceiling, the fire brightening its corner.
    const Vec3 toFire = r.p - FIRE;
    const float fire = 0.5f / (1.0f + 6.0f * dot(toFire, toFire));
    const float height = 0.88f + 0.1f * (1.0f - std::fabs(r.p.y));
    // The sofa's shadow on the wall behind it and on the floor in front of it.
    const float sofaShadow = band(r.p.z, -0.66f, 0.66f, 0.05f) * smoothstep(-0.86f, -0.97f, r.p.x) *
                             smoothstep(-0.86f, -0.95f, r.p.y);
    c = c * (1.0f - 0.35f * sofaShadow);
    c = c * height * cornerShade(r, 0.3f, 0.08f) + c * rgb8(255, 150, 70) * fire;
    return c;
}

}  // namespace sky
}  // namespace datagen
