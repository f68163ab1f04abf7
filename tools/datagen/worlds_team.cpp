// "The Team": a bright studio. Tall steel-framed windows let the sun in on a concrete floor
// with a colourful rug; a wall of team portraits, a whiteboard with notes, felt panels,
// a door with a clock, and light panels in a white ceiling.
#include <cmath>

#include "worlds_room.h"

namespace datagen {
namespace sky {

namespace {

const float SKIRTING_TOP = -0.95f;
// Direction of the sunlight coming in through the front windows.
const Vec3 SUN_RAY = normalize({0.28f, -0.55f, 0.79f});

const Rgb WALL = {0.93f, 0.93f, 0.91f};
const Rgb STEEL = {0.16f, 0.17f, 0.19f};
const Rgb CONCRETE = {0.78f, 0.77f, 0.74f};

// The front windows: three tall openings, each divided into panes by thin steel bars.
// Returns 1 in the glass, 0 on the wall and in the frames.
float windowGlass(float u, float v) {
    float glass = 0.0f;
    for (int i = -1; i <= 1; ++i) {
        const float cu = u - 0.58f * float(i);
        const float opening = box2(cu, v, -0.25f, 0.25f, -0.62f, 0.8f, 0.003f);
        if (opening <= 0.0f) continue;
        const float pu = cycle(cu + 0.25f, 0.5f / 3.0f), pv = cycle(v + 0.62f, 1.42f / 5.0f);
        const float pane = band(pu, 0.04f, 0.96f, 0.008f) * band(pv, 0.03f, 0.97f, 0.008f);
        glass = std::fmax(glass, opening * pane);
    }
    return glass;
}

// The view out: sky, a distant city skyline, trees in a park.
Rgb outside(float u, float v) {
    const float y = (v + 0.62f) / 1.42f;
    Rgb c = mix(rgb8(226, 238, 248), rgb8(120, 170, 226), std::pow(clamp01(y), 0.8f));
    const float cloud = smoothstep(0.55f, 0.75f, fbm(u * 4.0f, v * 9.0f, 401u, 4));
    c = mix(c, rgb8(250, 252, 255), cloud * smoothstep(0.3f, 0.6f, y));
    // Skyline: blocks of varying height, pale with distance.
    const float bw = 0.045f;
    const int block = int(std::floor(u / bw));
    const float height = 0.18f + 0.22f * hashUnit(block, 0, 402u) * hashUnit(block, 1, 403u);
    const float building = smoothstep(height + 0.004f, height - 0.004f, y);
    const Rgb facade = mix(rgb8(170, 186, 204), rgb8(196, 208, 222), hashUnit(block, 2, 404u));
    const float windows =
        band(cycle(y, 0.02f), 0.3f, 0.7f, 0.1f) * band(cycle(u, 0.012f), 0.3f, 0.7f, 0.1f);
    c = mix(c, facade * (1.0f - 0.08f * windows), building);
    // Tree tops in front.
    const float crowns = 0.12f + 0.06f * fbm(u * 14.0f, 0.5f, 405u, 3);
    const float tree = smoothstep(crowns + 0.005f, crowns - 0.005f, y);
    const Rgb leaves =
        mix(rgb8(70, 120, 60), rgb8(120, 166, 84), valueNoise(u * 80.0f, v * 80.0f, 406u));
    return mix(c, leaves, tree);
}

// Brightening where the sun falls through the windows onto a point of the room.
float sunlight(Vec3 p) {
    if (p.z < -0.999f) return 0.0f;
    const float t = (p.z + 1.0f) / SUN_RAY.z;
    const Vec3 q = p - SUN_RAY * t;  // where the ray through p crossed the front wall
    return windowGlass(q.x, q.y);
}

Rgb plainWall(float u, float v) {
    if (v < SKIRTING_TOP) return CONCRETE * (0.97f + 0.06f * smoothstep(-1.0f, SKIRTING_TOP, v));
    // Faint unevenness of the paint, fading out where the wall meets the ceiling.
    const float paint = wallNoise(u, v, 40, 40.0f, 411u) - 0.5f;
    return WALL * (1.0f + 0.03f * paint * smoothstep(0.0f, 0.03f, 1.0f - v));
}

Rgb frontWall(float u, float v) {
    Rgb c = plainWall(u, v);
    for (int i = -1; i <= 1; ++i) {
        const float cu = u - 0.58f * float(i);
        c = mix(c, STEEL, box2(cu, v, -0.265f, 0.265f, -0.635f, 0.815f, 0.003f));
    }
    const float glass = windowGlass(u, v);
    if (glass > 0.0f) c = mix(c, outside(u, v), glass);
    // Deep sills below the windows.
    for (int i = -1; i <= 1; ++i) {
        const float cu = u - 0.58f * float(i);
        c = mix(c, rgb8(214, 214, 210), box2(cu, v, -0.29f, 0.29f, -0.67f, -0.635f, 0.003f));
    }
    return c;
}

// A portrait: a coloured backdrop, head and shoulders in simple shapes.
Rgb portrait(float x, float y, int who) {  // x, y in [0, 1]
    static const Rgb backdrops[] = {rgb8(244, 190, 70),  rgb8(90, 180, 170),  rgb8(236, 120, 100),
                                    rgb8(130, 150, 220), rgb8(170, 210, 120), rgb8(220, 140, 190),
                                    rgb8(250, 210, 150), rgb8(120, 200, 230)};
    static const Rgb skins[] = {rgb8(240, 200, 170), rgb8(200, 150, 110), rgb8(150, 100, 70),
                                rgb8(230, 180, 140)};
    static const Rgb shirts[] = {rgb8(40, 60, 100), rgb8(200, 60, 60), rgb8(60, 60, 60),
                                 rgb8(240, 240, 240), rgb8(60, 120, 80)};
    static const Rgb hairs[] = {rgb8(40, 30, 24), rgb8(120, 80, 40), rgb8(220, 190, 120),
                                rgb8(20, 20, 20), rgb8(160, 60, 30)};
    Rgb c = backdrops[who % 8];
    const Rgb skin = skins[(who * 3 + 1) % 4];
    const float hx = x - 0.5f, hy = y - 0.6f;
    // Shoulders: a wide rounded shape at the bottom.
    const float shoulders =
        smoothstep(1.02f, 0.98f, hx * hx / 0.14f + (y - 0.02f) * (y - 0.02f) / 0.09f);
    c = mix(c, shirts[(who * 7 + 2) % 5], shoulders * smoothstep(0.32f, 0.3f, y));
    const float neck = box2(hx, y, -0.06f, 0.06f, 0.25f, 0.45f, 0.01f);
    c = mix(c, skin * 0.9f, neck);
    const float hair =
        smoothstep(1.02f, 0.98f, hx * hx / 0.034f + (hy - 0.03f) * (hy - 0.03f) / 0.045f);
    c = mix(c, hairs[(who * 5 + 3) % 5], hair);
    const float head =
        smoothstep(1.02f, 0.98f, hx * hx / 0.026f + (hy + 0.02f) * (hy + 0.02f) / 0.036f);
    c = mix(c, skin, head * smoothstep(0.75f, 0.73f, y + 0.04f * std::cos(hx * 8.0f)));
    // A smile and two eyes.
    const float eyes =
        smoothstep(0.0009f, 0.0005f,
                   (std::fabs(hx) - 0.055f) * (std::fabs(hx) - 0.055f) + (hy + 0.0f) * (hy + 0.0f));
    const float smile =
        band(std::sqrt(hx * hx + (hy + 0.02f) * (hy + 0.02f)), 0.07f, 0.085f, 0.004f) *
        smoothstep(-0.07f, -0.09f, hy) * head;
    return mix(c, rgb8(50, 40, 40), clamp01(eyes * head + smile));
}

// Wall at x = +1: the team, two rows of four framed portraits, and a potted plant.
Rgb teamWall(float u, float v) {
    Rgb c = plainWall(u, v);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 4; ++i) {
            const float u0 = -0.62f + 0.32f * float(i), v0 = row == 0 ? 0.28f : -0.1f;
            const float w = 0.24f, h = 0.3f;
            const float outer =
                box2(u, v, u0 - 0.015f, u0 + w + 0.015f, v0 - 0.015f, v0 + h + 0.015f, 0.003f);
            if (outer <= 0.0f) continue;
            // A soft shadow of the frame on the wall, then the frame and the picture.
            c = mix(c, rgb8(250, 250, 248), outer);
            const float pic =
                box2(u, v, u0 + 0.02f, u0 + w - 0.02f, v0 + 0.02f, v0 + h - 0.02f, 0.002f);
            if (pic > 0.0f)
                c = mix(c,
                        portrait((u - u0 - 0.02f) / (w - 0.04f), (v - v0 - 0.02f) / (h - 0.04f),
                                 row * 4 + i),
                        pic);
            c = mix(c, rgb8(34, 34, 36),
                    outer * (1.0f - box2(u, v, u0, u0 + w, v0, v0 + h, 0.002f)));
        }
    }
    // A fiddle-leaf fig in a white pot, in the corner by the windows.
    const float pu = u + 0.78f;
    const float pot = band(pu, -0.07f + 0.02f * (-0.95f - v) * -1.0f,
                           0.07f - 0.02f * (-0.95f - v) * -1.0f, 0.003f) *
                      band(v, -0.95f, -0.72f, 0.003f);
    float leaf = 0.0f, shade = 0.0f;
    for (int k = 0; k < 14 && std::fabs(pu) < 0.2f && v > -0.72f && v < -0.0f; ++k) {
        const float lu = (hashUnit(k, 1, 421u) - 0.5f) * 0.22f,
                    lv = -0.62f + 0.55f * hashUnit(k, 2, 422u);
        const float a = (hashUnit(k, 3, 423u) - 0.5f) * 1.6f;
        const float du = pu - lu, dv = v - lv;
        const float along = du * std::sin(a) + dv * std::cos(a),
                    across = du * std::cos(a) - dv * std::sin(a);
        const float l =
            smoothstep(1.05f, 0.95f, along * along / 0.0036f + across * across / 0.0012f);
        if (l > leaf) {
            leaf = l;
            shade = hashUnit(k, 4, 424u);
        }
    }
    const float stem = band(pu, -0.006f, 0.006f, 0.002f) * band(v, -0.74f, -0.2f, 0.004f);
    c = mix(c, rgb8(90, 70, 50), stem);
    c = mix(c, mix(rgb8(40, 100, 40), rgb8(90, 150, 60), shade), leaf);
    c = mix(c, rgb8(236, 234, 228) * (0.85f + 0.2f * smoothstep(-0.07f, 0.05f, pu)), pot);
    return c;
}

// Wall at x = -1: a long whiteboard covered in notes under a row of felt panels.
Rgb boardWall(float u, float v) {
    Rgb c = plainWall(u, v);
    // Felt panels in a row of bright colours.
    static const Rgb felts[] = {rgb8(232, 96, 76),  rgb8(244, 180, 60),  rgb8(64, 160, 150),
                                rgb8(70, 110, 180), rgb8(150, 110, 180), rgb8(120, 180, 90)};
    for (int i = 0; i < 6; ++i) {
        const float u0 = -0.75f + 0.26f * float(i);
        const float tall = i % 2 == 0 ? 0.22f : 0.16f;
        const float felt = box2(u, v, u0, u0 + 0.2f, 0.5f, 0.5f + tall, 0.004f);
        if (felt > 0.0f)
            c = mix(c, felts[i] * (0.9f + 0.15f * valueNoise(u * 300.0f, v * 300.0f, 431u)), felt);
    }
    // The whiteboard in an aluminium frame.
    const float b0 = -0.7f, b1 = 0.7f, bb = -0.3f, bt = 0.38f;
    const float board = box2(u, v, b0, b1, bb, bt, 0.003f);
    if (board > 0.0f) {
        Rgb white = rgb8(248, 250, 250) * (0.97f + 0.03f * smoothstep(bb, bt, v));
        // Sticky notes in loose columns.
        static const Rgb notes[] = {rgb8(255, 236, 110), rgb8(255, 170, 190), rgb8(150, 220, 240),
                                    rgb8(170, 230, 140), rgb8(255, 200, 120)};
        const float nu = (u - b0 - 0.03f) / 0.09f, nv = (v - bb - 0.03f) / 0.09f;
        const int cu = int(std::floor(nu)), cv = int(std::floor(nv));
        if (cu >= 0 && cv >= 0 && nu < 14.5f && nv < 7.0f && hashUnit(cu, cv, 432u) < 0.55f) {
            const float fu = nu - float(cu), fv = nv - float(cv);
            const float note = box2(fu, fv, 0.08f, 0.88f, 0.08f, 0.88f, 0.01f);
            Rgb paper = notes[int(hashUnit(cu, cv, 433u) * 5.0f) % 5];
            // Scribbles: a few short lines of writing.
            const float line =
                band(cycle(fv, 0.2f), 0.45f, 0.55f, 0.03f) * band(fv, 0.2f, 0.75f, 0.01f) *
                band(fu, 0.18f, 0.3f + 0.5f * hashUnit(cu, cv + int(fv * 5.0f), 434u), 0.01f);
            paper = mix(paper, rgb8(50, 50, 70), line * 0.7f);
            white = mix(white, paper, note);
            white = white *
                    (1.0f - 0.15f * box2(fu, fv, 0.1f, 0.92f, 0.04f, 0.1f, 0.02f) * (1.0f - note));
        }
        // A hand-drawn chart on the right-hand part of the board.
        const float gx = (u - 0.35f) / 0.3f, gy = (v + 0.2f) / 0.45f;
        if (gx > 0.0f && gx < 1.0f && gy > 0.0f && gy < 1.0f) {
            const float curve = 0.15f + 0.7f * gx * gx + 0.05f * std::sin(gx * 20.0f);
            const float ink = smoothstep(0.03f, 0.012f, std::fabs(gy - curve)) +
                              smoothstep(0.012f, 0.004f, gx) + smoothstep(0.012f, 0.004f, gy);
            white = mix(white, rgb8(40, 90, 190), clamp01(ink) * 0.85f);
        }
        c = mix(c, white, board);
    }
    const float frameW = 0.012f;
    c = mix(
        c, rgb8(180, 184, 188),
        box2(u, v, b0 - frameW, b1 + frameW, bb - frameW, bt + frameW, 0.002f) * (1.0f - board));
    // Marker tray.
    c = mix(c, rgb8(160, 164, 168), box2(u, v, -0.3f, 0.3f, bb - 0.04f, bb - frameW, 0.002f));
    return c;
}

// Back wall: a light oak door, a large round clock, a long low bench.
Rgb doorWall(float u, float v) {
    Rgb c = plainWall(u, v);
    const float door = box2(u, v, 0.45f, 0.8f, -0.95f, 0.35f, 0.003f);
    if (door > 0.0f) {
        const float grain = valueNoise(u * 30.0f, v * 200.0f, 441u);
        Rgb wood = mix(rgb8(200, 160, 110), rgb8(224, 188, 140), grain);
        // A narrow glass strip and a steel handle.
        wood = mix(wood, rgb8(150, 190, 220), box2(u, v, 0.5f, 0.54f, -0.4f, 0.25f, 0.003f));
        wood = mix(wood, rgb8(120, 124, 130), box2(u, v, 0.73f, 0.77f, -0.3f, -0.28f, 0.002f));
        c = mix(c, wood, door);
    }
    c = mix(c, STEEL, box2(u, v, 0.44f, 0.81f, -0.95f, 0.36f, 0.003f) * (1.0f - door));
    // Clock: white face, black rim, hands at a quarter to three.
    const float cu = u + 0.3f, cv = v - 0.35f;
    const float r = std::sqrt(cu * cu + cv * cv);
    if (r < 0.2f) {
        Rgb face = r < 0.18f ? rgb8(252, 252, 250) : rgb8(30, 30, 32);
        const float ang = portableAtan2(cu, cv);
        const float tick =
            band(cycle(ang / (2.0f * PI) + 1.0f / 24.0f, 1.0f / 12.0f), 0.46f, 0.54f, 0.01f) *
            band(r, 0.14f, 0.17f, 0.003f);
        face = mix(face, rgb8(30, 30, 32), tick);
        auto hand = [&](float a, float len, float w) {
            const float hx = std::sin(a), hy = std::cos(a);
            const float along = cu * hx + cv * hy, across = cu * hy - cv * hx;
            return band(along, -0.02f, len, 0.003f) * band(across, -w, w, 0.002f);
        };
        face = mix(face, rgb8(30, 30, 32),
                   clamp01(hand(2.0f * PI * 2.75f / 12.0f, 0.09f, 0.008f) +
                           hand(2.0f * PI * 0.75f, 0.14f, 0.005f)));
        face = mix(face, rgb8(230, 80, 60), hand(2.0f * PI * 0.2f, 0.15f, 0.002f));
        c = mix(c, face, smoothstep(0.2f, 0.197f, r));
    }
    // Bench: a long oak seat on black legs, with a few cushions.
    const float seat = box2(u, v, -0.75f, 0.3f, -0.7f, -0.64f, 0.003f);
    c = mix(c, rgb8(206, 168, 118) * (0.9f + 0.15f * smoothstep(-0.7f, -0.64f, v)), seat);
    const float legs = (band(u, -0.7f, -0.67f, 0.003f) + band(u, 0.22f, 0.25f, 0.003f)) *
                       band(v, -0.95f, -0.7f, 0.003f);
    c = mix(c, STEEL, legs);
    static const Rgb cushions[] = {rgb8(64, 160, 150), rgb8(244, 180, 60), rgb8(232, 96, 76)};
    for (int i = 0; i < 3; ++i) {
        const float pu = u + 0.55f - 0.3f * float(i), pv = v + 0.56f;
        const float pillow = smoothstep(
            1.0f, 0.9f,
            std::pow(std::fabs(pu) / 0.1f, 4.0f) + std::pow(std::fabs(pv) / 0.08f, 4.0f));
        c = mix(c, cushions[i] * (0.85f + 0.2f * smoothstep(-0.08f, 0.08f, pv)), pillow);
    }
    return c;
}

Rgb floorColour(const RoomPoint& r) {
    const float x = r.p.x, z = r.p.z;
    // Polished concrete in large slabs.
    // Its mottling fades out under the skirting, which is the same grey.
    const float mottle = fbm(x * 6.0f, z * 6.0f, 451u, 2) - 0.5f;
    Rgb c = CONCRETE * (0.97f + 0.1f * mottle * smoothstep(0.0f, 0.03f, floorEdgeDistance(r)));
    const float seams = band(cycle(x, 0.5f), -0.004f, 0.004f, 0.002f) +
                        band(cycle(x, 0.5f), 0.996f, 1.004f, 0.002f) +
                        band(cycle(z, 0.5f), -0.004f, 0.004f, 0.002f) +
                        band(cycle(z, 0.5f), 0.996f, 1.004f, 0.002f);
    // The outermost joints lie under the skirting.
    c = c * (1.0f - 0.12f * clamp01(seams) * smoothstep(0.0f, 0.02f, floorEdgeDistance(r)));
    // A rug of bold stripes and blocks, with a plain border.
    const float rug = box2(x, z, -0.6f, 0.6f, -0.45f, 0.45f, 0.004f);
    if (rug > 0.0f) {
        static const Rgb wool[] = {rgb8(64, 160, 150), rgb8(244, 180, 60), rgb8(232, 96, 76),
                                   rgb8(240, 232, 214), rgb8(46, 70, 110)};
        const float bx = std::floor((x + 0.6f) / 0.15f), bz = std::floor((z + 0.45f) / 0.15f);
        Rgb w = wool[int(hashUnit(int(bx), int(bz), 452u) * 5.0f) % 5];
        const float fx = (x + 0.6f) / 0.15f - bx, fz = (z + 0.45f) / 0.15f - bz;
        const int shape = int(hashUnit(int(bx), int(bz), 453u) * 3.0f);
        const Rgb second = wool[int(hashUnit(int(bx), int(bz), 454u) * 5.0f) % 5];
        float m = 0.0f;
        if (shape == 0)
            m = smoothstep(0.42f, 0.38f, std::hypot(fx - 0.5f, fz - 0.5f));
        else if (shape == 1)
            m = smoothstep(0.02f, -0.02f, fx - fz);
        else
            m = band(fx, 0.0f, 0.5f, 0.02f);
        w = mix(w, second, m);
        const float border = 1.0f - box2(x, z, -0.56f, 0.56f, -0.41f, 0.41f, 0.003f);
        w = mix(w, rgb8(46, 70, 110), border);
        w = w * (0.93f + 0.1f * valueNoise(x * 250.0f, z * 250.0f, 455u));
        c = mix(c, w, rug);
    }
    return c;
}

Rgb ceilingColour(const RoomPoint& r) {
    const float x = r.p.x, z = r.p.z;
    // Painted like the walls, so that walls and ceiling meet without a line.
    const float paint = valueNoise(x * 40.0f, z * 40.0f, 412u) - 0.5f;
    Rgb c = WALL * (1.0f + 0.03f * paint * smoothstep(0.0f, 0.03f, floorEdgeDistance(r)));
    // A three by three grid of light panels, each with a faint glow around it.
    const float px = x - 0.6f * std::round(x / 0.6f), pz = z - 0.6f * std::round(z / 0.6f);
    if (std::fabs(x) < 0.9f && std::fabs(z) < 0.9f) {
        const float panel = box2(px, pz, -0.15f, 0.15f, -0.15f, 0.15f, 0.004f);
        const float glow = std::exp(-(std::fmax(std::fabs(px), std::fabs(pz)) - 0.15f) * 30.0f);
        c = c * (1.0f + 0.04f * clamp01(glow));
        c = mix(c, rgb8(255, 255, 255), panel);
        c = mix(c, rgb8(200, 200, 204),
                box2(px, pz, -0.16f, 0.16f, -0.16f, 0.16f, 0.003f) * (1.0f - panel));
    }
    return c;
}

}  // namespace

Rgb teamColour(Vec3 point) {
    const RoomPoint r = roomPoint(point);
    Rgb c;
    switch (r.surface) {
        case FRONT:
            c = frontWall(r.u, r.v);
            break;
        case XPOS:
            c = teamWall(r.u, r.v);
            break;
        case XNEG:
            c = boardWall(r.u, r.v);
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
    // The bench's shadow on the wall behind it and on the floor below.
    const float benchShadow = band(r.p.x, -0.33f, 0.78f, 0.03f) * smoothstep(0.86f, 0.97f, r.p.z) *
                              smoothstep(-0.68f, -0.75f, r.p.y);
    c = c * (1.0f - 0.25f * benchShadow);
    const float sun = sunlight(r.p);
    const float height = 0.9f + 0.1f * (r.p.y + 1.0f) * 0.5f;
    return c * (height * cornerShade(r, 0.18f, 0.1f)) + rgb8(255, 244, 220) * (0.12f * sun);
}

}  // namespace sky
}  // namespace datagen
