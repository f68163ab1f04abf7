// The shapes of the six chess pieces: turned bodies of revolution on a common foot, the
// rook's battlements, the bishop's slit mitre, the queen's coronet, the king's cross and
// the knight's horse head.
#include "models_pieces.h"

#include <cmath>

namespace datagen {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TEX = 0.9f;  // model units per texture repeat
// In the game a piece is 30 to 60 pixels tall, about 100 to 230 when it is selected at the
// closest zoom, and the software renderer pays for every triangle. So the bodies are
// turned from lean profiles, one ring per feature, and the loader's smooth normals do the
// rounding: with 12 segments around, the silhouette of the widest foot strays about a
// pixel from a circle even at the closest zoom, and the shading shows no facets.
constexpr int SEGMENTS = 12;
// Outline samples of the knight that stray less than this from a straight run are dropped.
constexpr float TOLERANCE = 0.01f;

// The foot every piece stands on: a flat bottom, a short upright rim rounding over onto
// the plinth, a crease, and a bead at y = 0.205 from which each piece goes on inwards.
Profile foot(float radius) {
    const float R = radius;
    return {{0.0f, 0.0f, true},
            {R, 0.0f, true},
            {R, 0.09f},
            {R - 0.1f, 0.155f, true},
            {R - 0.085f, 0.205f}};
}

void append(Profile& p, std::initializer_list<ProfilePoint> more) {
    p.insert(p.end(), more.begin(), more.end());
}

Mesh named(Mesh m, const char* name) {
    m.name = name;
    return m;
}

// Rings up to the width of a shaft get 8 segments: there they stray from the circle no
// further than 12 do on the foot.
RevolveOptions turning() {
    RevolveOptions o;
    o.segments = SEGMENTS;
    o.thinSegments = 8;
    o.thinRadius = 0.315f;
    o.thinnerSegments = 6;
    o.thinnerRadius = 0.16f;
    o.texScale = TEX;
    o.vStart = 3.0f;
    return o;
}

Mesh turned(const Profile& profile) {
    return revolve(profile, turning());
}

// A quad with its own vertices, wound so that it faces `outward`.
void flatQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
    if (dot(cross(b - a, c - b), outward) < 0) std::swap(b, d);
    const Vec3 e1 = normalized(b - a), e2 = normalized(cross(outward, e1));
    auto put = [&](const Vec3& p) {
        return m.add(p, (dot(p, e1) + 0.31f) / TEX, (0.7f - dot(p, e2)) / TEX);
    };
    const int ia = put(a), ib = put(b), ic = put(c), id = put(d);
    m.quad(ia, ib, ic, id);
}

// A closed block of a ring: radii r0 < r1, heights y0 < y1, segments j0 .. j0 + count of
// a circle divided into n. The curved faces use the same corners and texture mapping as a
// revolved profile with n segments, so the block continues the wall it stands on; v0 is
// the wall's texture v at y0.
Mesh ringBlock(float r0, float r1, float y0, float y1, int j0, int count, int n, float v0) {
    Mesh m;
    auto at = [&](float r, float y, int j) {
        const float a = 2.0f * PI * float(j) / float(n);
        return Vec3(r * std::cos(a), y, -r * std::sin(a));
    };
    auto u = [&](float r, int j) {
        return (1.0f - std::fabs(1.0f - 2.0f * float(j) / float(n))) * PI * r / TEX;
    };
    // One strip per face; its rows are (r, y) pairs, listed so that the strip faces out.
    auto strip = [&](float ra, float ya, float rb, float yb, float va, float vb) {
        const int first = int(m.verts.size());
        for (int j = j0; j <= j0 + count; ++j) {
            m.add(at(ra, ya, j), u(ra, j), va);
            m.add(at(rb, yb, j), u(rb, j), vb);
        }
        for (int k = 0; k < count; ++k) {
            const int a = first + 2 * k;
            m.quad(a, a + 2, a + 3, a + 1);
        }
    };
    const float v1 = v0 - (y1 - y0) / TEX;
    strip(r1, y0, r1, y1, v0, v1);                    // outside
    strip(r0, y1, r0, y0, v1, v0);                    // inside
    strip(r1, y1, r0, y1, v1, v1 - (r1 - r0) / TEX);  // top
    strip(r0, y0, r1, y0, v0, v0 + (r1 - r0) / TEX);  // bottom
    for (int side = 0; side < 2; ++side) {
        const int j = side == 0 ? j0 : j0 + count;
        const float a = 2.0f * PI * float(j) / float(n);
        const Vec3 tangent(-std::sin(a), 0, -std::cos(a));  // direction of growing angle
        flatQuad(m, at(r0, y0, j), at(r1, y0, j), at(r1, y1, j), at(r0, y1, j),
                 side == 0 ? tangent * -1.0f : tangent);
    }
    return m;
}

}  // namespace

std::vector<Mesh> buildPawn() {
    Profile p = foot(0.56f);
    append(p, {{0.30f, 0.29f},
               {0.22f, 0.38f},
               {0.15f, 0.80f},
               {0.265f, 0.84f, true},
               {0.265f, 0.875f, true}});
    addArc(p, 0.0f, 1.085f, 0.215f, 42.0f, 180.0f, 4);
    p.back().r = 0.0f;
    return {named(turned(p), "body")};
}

std::vector<Mesh> buildRook() {
    const int n = SEGMENTS;  // 6 merlons of 1 segment and 6 gaps of 1
    const float rOut = 0.38f, rIn = 0.27f, yTop = 1.32f, yMerlon = 1.50f, yFloor = 1.22f;
    Profile p = foot(0.57f);
    append(p, {{0.31f, 0.30f},
               {0.267f, 0.98f},
               {0.306f, 1.035f},
               {0.287f, 1.08f},
               {0.36f, 1.165f},
               {rOut, 1.24f},
               {rOut, yTop, true},
               {rIn, yTop, true},
               {rIn, yFloor, true},
               {0.0f, yFloor}});
    RevolveOptions o = turning();
    o.thinSegments = 0;  // the inner wall meets the merlons, which follow the 12 segments
    std::vector<Mesh> meshes{named(revolve(p, o), "body")};
    // The merlons continue the wall's texture: find v where the wall reaches the top.
    float arc = 0.0f;
    for (size_t i = 1; i < p.size(); ++i) {
        arc += std::hypot(p[i].r - p[i - 1].r, p[i].y - p[i - 1].y);
        if (p[i].r == rOut && p[i].y == yTop) break;
    }
    Mesh crown;
    for (int k = 0; k < 6; ++k)
        crown.append(ringBlock(rIn, rOut, yTop, yMerlon, k * 2, 1, n, 3.0f - arc / TEX));
    meshes.push_back(named(crown, "battlements"));
    return meshes;
}

std::vector<Mesh> buildBishop(int facing) {
    // The body ends inside the mitre, just above the mitre's underside.
    Profile p = foot(0.56f);
    append(p, {{0.30f, 0.29f},
               {0.235f, 0.37f},
               {0.20f, 0.48f},
               {0.127f, 1.16f},
               {0.245f, 1.205f, true},
               {0.25f, 1.235f, true},
               {0.14f, 1.272f},
               {0.17f, 1.297f},
               {0.10f, 1.34f},
               {0.0f, 1.345f}});
    // The ring under the collar's bead keeps 8 segments: zipped from 6 to the bead's 8 it
    // would leave folded slivers.
    RevolveOptions bo = turning();
    bo.thinnerRadius = 0.135f;
    Mesh body = revolve(p, bo);

    // The mitre is convex, so the slit can be cut with plane clips: the parts below and
    // above a slanted slab, and the part of the slab behind the depth of the cut.
    Profile mp{{0.0f, 1.31f, true}, {0.19f, 1.37f},   {0.226f, 1.46f}, {0.21f, 1.62f},
               {0.155f, 1.75f},     {0.075f, 1.845f}, {0.0f, 1.89f}};
    // Its narrow top keeps 8 segments: the slit's planes cut across those rings, and cut from
    // 6 they leave slivers whose normals fold.
    RevolveOptions mo = turning();
    mo.thinnerSegments = 0;
    const Mesh mitre = revolve(mp, mo);
    const float tilt = 38.0f * PI / 180.0f;
    const Vec3 n(-std::sin(tilt), std::cos(tilt), 0.0f);  // slab rises towards +x
    const float d0 = std::cos(tilt) * 1.60f, half = 0.028f;
    const Vec3 depth(1, 0, 0);
    Mesh cut = clipConvex(mitre, n, d0 - half, TEX);
    cut.append(clipConvex(mitre, n * -1.0f, -(d0 + half), TEX));
    Mesh bridge = clipConvex(mitre, n * -1.0f, -(d0 - half), TEX);
    bridge = clipConvex(bridge, n, d0 + half, TEX);
    bridge = clipConvex(bridge, depth, -0.05f, TEX);
    cut.append(bridge);

    Mesh knob = sphere(Vec3(0, 1.93f, 0), 0.065f, 8, 3, TEX);
    std::vector<Mesh> meshes{named(body, "body"), named(cut, "mitre"), named(knob, "knob")};
    if (facing < 0)
        for (auto& m : meshes) m = transformed(m, rotationY(180.0f), Vec3());
    return meshes;
}

// The rims of the queen's and the king's crowns are seen from above, where a 12-sided
// rim would show its corners on a selected piece at the closest zoom: they get 16. The
// rings next to the queen's lifted points get as many, because a zigzag edge zipped to a
// coarser ring leaves creased slivers that catch the light as bright streaks.
constexpr int CROWN = 16;

std::vector<Mesh> buildQueen() {
    const float yRim = 2.03f;
    Profile p = foot(0.57f);
    append(p, {{0.30f, 0.29f},
               {0.23f, 0.38f},
               {0.19f, 0.65f},
               {0.134f, 1.41f},
               {0.26f, 1.458f, true},
               {0.265f, 1.49f, true},
               {0.15f, 1.525f},
               {0.19f, 1.563f},
               {0.128f, 1.61f},
               {0.125f, 1.66f},
               {0.165f, 1.79f},
               {0.22f, 1.88f, false, 0.0f, CROWN},
               {0.295f, 1.98f, false, 0.6f, CROWN},
               {0.31f, yRim, true, 1.0f, CROWN},
               {0.265f, yRim, true, 1.0f, CROWN},
               {0.255f, 1.97f, true, 0.0f, CROWN},
               {0.055f, 2.21f}});
    addArc(p, 0.0f, 2.305f, 0.085f, 36.0f, 180.0f, 4);
    p.back().r = 0.0f;
    // Eight points around the rim, each carrying a ball.
    const float peak = 0.12f;
    RevolveOptions o = turning();
    o.lift = {peak, 0.15f * peak};  // one point every two segments
    std::vector<Mesh> meshes{named(revolve(p, o), "body")};
    Mesh balls;
    for (int k = 0; k < 8; ++k) {
        const float a = 2.0f * PI * float(k) / 8.0f;
        const float r = 0.29f;
        balls.append(sphere(Vec3(r * std::cos(a), yRim + peak + 0.03f, -r * std::sin(a)), 0.045f, 6,
                            3, TEX));
    }
    meshes.push_back(named(balls, "coronet"));
    return meshes;
}

std::vector<Mesh> buildKing() {
    Profile p = foot(0.58f);
    append(p, {{0.30f, 0.29f},
               {0.24f, 0.38f},
               {0.20f, 0.65f},
               {0.144f, 1.56f},
               {0.265f, 1.607f, true},
               {0.277f, 1.635f, true},
               {0.16f, 1.675f},
               {0.20f, 1.712f},
               {0.14f, 1.755f},
               {0.134f, 1.80f},
               {0.18f, 1.945f},
               {0.30f, 2.12f, false, 0.0f, CROWN},
               {0.31f, 2.16f, true, 0.0f, CROWN},
               {0.27f, 2.16f, true, 0.0f, CROWN},
               {0.26f, 2.12f, true, 0.0f, CROWN},
               {0.18f, 2.215f}});
    addArc(p, 0.0f, 2.31f, 0.07f, 60.0f, 180.0f, 3);  // the orb under the cross
    p.back().r = 0.0f;
    std::vector<Mesh> meshes{named(turned(p), "body")};
    Mesh cross = box(Vec3(-0.045f, 2.30f, -0.035f), Vec3(0.045f, 2.70f, 0.035f), TEX);
    cross.append(box(Vec3(-0.15f, 2.49f, -0.035f), Vec3(0.15f, 2.575f, 0.035f), TEX));
    meshes.push_back(named(cross, "cross"));
    return meshes;
}

std::vector<Mesh> buildKnight(int facing) {
    const float yBase = 0.31f;
    Profile p = foot(0.56f);
    append(p, {{0.41f, 0.285f}, {0.40f, yBase, true}, {0.0f, yBase}});
    Mesh base = turned(p);

    // Side view of the head, muzzle towards +x; x, y and 1 for a corner. The neck leans
    // back over the base, the throat is cut in deep under the round cheek, and the head
    // points forward and down to a blunt muzzle.
    const std::vector<std::array<float, 3>> head = {
        {-0.36f, 0.22f, 1}, {0.28f, 0.22f, 1},  {0.32f, 0.38f, 0},  {0.27f, 0.50f, 0},
        {0.18f, 0.62f, 0},  {0.13f, 0.73f, 0},  {0.16f, 0.82f, 0},  {0.24f, 0.87f, 0},
        {0.36f, 0.90f, 0},  {0.47f, 0.92f, 0},  {0.545f, 0.95f, 0}, {0.575f, 1.02f, 0},
        {0.565f, 1.10f, 0}, {0.50f, 1.18f, 0},  {0.36f, 1.33f, 0},  {0.22f, 1.47f, 0},
        {0.09f, 1.56f, 0},  {-0.02f, 1.59f, 0}, {-0.10f, 1.56f, 0}, {-0.20f, 1.46f, 0},
        {-0.30f, 1.28f, 0}, {-0.37f, 1.05f, 0}, {-0.41f, 0.80f, 0}, {-0.42f, 0.55f, 0},
        {-0.40f, 0.38f, 0},
    };
    ExtrudeOptions eo;
    eo.w0 = 0.199f;
    eo.wx = -0.048f;
    eo.wy = -0.06f;
    eo.round = 0.07f;
    eo.roundSteps = 1;
    eo.texScale = TEX;
    Mesh headMesh = extrude(splineOutline(head, 4, TOLERANCE), eo);
    auto side = [&](float x, float y) { return eo.w0 + eo.wx * x + eo.wy * y + eo.round; };

    // Mane: a strip along the crest of the neck, standing out behind it in tufts.
    const std::vector<std::array<float, 2>> crest = {
        {-0.03f, 1.59f},  {-0.11f, 1.555f}, {-0.18f, 1.49f}, {-0.24f, 1.40f},
        {-0.285f, 1.30f}, {-0.32f, 1.19f},  {-0.35f, 1.08f}, {-0.375f, 0.96f},
        {-0.395f, 0.84f}, {-0.41f, 0.72f},  {-0.42f, 0.60f}, {-0.415f, 0.48f}};
    std::vector<std::array<float, 3>> mane;
    std::vector<std::array<float, 3>> inner;
    for (size_t i = 0; i < crest.size(); ++i) {
        const auto& a = crest[i == 0 ? 0 : i - 1];
        const auto& b = crest[i + 1 < crest.size() ? i + 1 : i];
        float nx = b[1] - a[1], ny = -(b[0] - a[0]);  // outward: right of the downward crest
        const float l = std::hypot(nx, ny);
        nx /= l, ny /= l;
        const bool end = i == 0 || i + 1 == crest.size();
        const float out = end ? 0.0f : (i % 2 ? 0.13f : 0.075f);
        mane.push_back({crest[i][0] + nx * out, crest[i][1] + ny * out, end ? 1.0f : 0.0f});
        inner.push_back({crest[i][0] - nx * 0.10f, crest[i][1] - ny * 0.10f, 0.0f});
    }
    for (size_t i = inner.size() - 1; i-- > 1;) mane.push_back(inner[i]);
    ExtrudeOptions mo;
    mo.w0 = 0.055f;
    mo.round = 0.025f;
    mo.roundSteps = 1;
    mo.texScale = TEX;
    Mesh maneMesh = extrude(splineOutline(mane, 3, TOLERANCE), mo);

    // Ears and eyes on both sides: at the game's size a few pixels each, so a pointed cone
    // and a flat bump are enough.
    Mesh details;
    Profile ear{{0.0f, 0.0f, true}, {0.055f, 0.0f, true}, {0.045f, 0.09f}, {0.0f, 0.19f}};
    RevolveOptions ro;
    ro.segments = 6;
    ro.texScale = TEX;
    const Mesh earMesh = revolve(ear, ro);
    for (float s : {-1.0f, 1.0f}) {
        const auto tilt = compose(rotationX(s * 10.0f), rotationZ(-15.0f));
        details.append(transformed(earMesh, compose(tilt, scaling(1.0f, 1.0f, 0.65f)),
                                   Vec3(0.03f, 1.49f, s * 0.085f)));
        const Mesh eye = sphere(Vec3(), 0.06f, 6, 2, TEX);
        details.append(transformed(eye, scaling(1.1f, 0.8f, 0.55f),
                                   Vec3(0.19f, 1.38f, s * (side(0.19f, 1.38f) - 0.01f))));
    }
    std::vector<Mesh> meshes{named(base, "base"), named(headMesh, "head"), named(maneMesh, "mane"),
                             named(details, "ears_eyes")};
    if (facing < 0)
        for (auto& m : meshes) m = transformed(m, rotationY(180.0f), Vec3());
    return meshes;
}

}  // namespace datagen
