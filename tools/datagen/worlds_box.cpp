// Fills skybox face pictures from a world's colour function, using the face geometry the
// game draws (each face at distance 1, reaching 1.01 along the other two axes).
#include "worlds_box.h"

#include <cmath>
#include <cstdint>

#include "tga_writer.h"

namespace datagen {
namespace sky {

namespace {

struct Corner {
    float s, t;
    Vec3 p;
};

// The corners of each face in the game's drawing order, (s, t) -> (x, y, z).
const Corner FACE_CORNERS[FACE_COUNT][4] = {
    // top, y = +1
    {{1, 1, {-1.01f, 1, -1.01f}},
     {1, 0, {1.01f, 1, -1.01f}},
     {0, 0, {1.01f, 1, 1.01f}},
     {0, 1, {-1.01f, 1, 1.01f}}},
    // bottom, y = -1
    {{0, 0, {-1.01f, -1, 1.01f}},
     {0, 1, {1.01f, -1, 1.01f}},
     {1, 1, {1.01f, -1, -1.01f}},
     {1, 0, {-1.01f, -1, -1.01f}}},
    // front, z = -1
    {{0, 1, {-1.01f, -1.01f, -1}},
     {1, 1, {1.01f, -1.01f, -1}},
     {1, 0, {1.01f, 1.01f, -1}},
     {0, 0, {-1.01f, 1.01f, -1}}},
    // x = -1
    {{1, 0, {-1, 1.01f, -1.01f}},
     {0, 0, {-1, 1.01f, 1.01f}},
     {0, 1, {-1, -1.01f, 1.01f}},
     {1, 1, {-1, -1.01f, -1.01f}}},
    // x = +1
    {{0, 1, {1, -1.01f, -1.01f}},
     {1, 1, {1, -1.01f, 1.01f}},
     {1, 0, {1, 1.01f, 1.01f}},
     {0, 0, {1, 1.01f, -1.01f}}},
    // back, z = +1
    {{1, 0, {-1.01f, 1.01f, 1}},
     {0, 0, {1.01f, 1.01f, 1}},
     {0, 1, {1.01f, -1.01f, 1}},
     {1, 1, {-1.01f, -1.01f, 1}}},
};

Vec3 cornerAt(Face face, float s, float t) {
    for (const Corner& c : FACE_CORNERS[face])
        if (c.s == s && c.t == t) return c.p;
    return {0, 0, 0};
}

uint8_t toByte(float v) {
    const float c = clamp01(v) * 255.0f + 0.5f;
    return uint8_t(c);
}

}  // namespace

Vec3 facePoint(Face face, float s, float t) {
    // Each face is a rectangle, so the bilinear map of its corners is affine.
    const Vec3 origin = cornerAt(face, 0, 0);
    const Vec3 alongS = cornerAt(face, 1, 0) - origin;
    const Vec3 alongT = cornerAt(face, 0, 1) - origin;
    return origin + alongS * s + alongT * t;
}

CubePoint onCube(Vec3 p) {
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    Face face;
    float m;
    if (ay >= ax && ay >= az) {
        face = p.y > 0 ? TOP : BOTTOM;
        m = ay;
    } else if (ax >= az) {
        face = p.x > 0 ? XPOS : XNEG;
        m = ax;
    } else {
        face = p.z > 0 ? BACK : FRONT;
        m = az;
    }
    return {face, p.x / m, p.y / m, p.z / m};
}

bool writeSkybox(const std::string& dir, const char* const files[FACE_COUNT], SkyColour colour,
                 int size, bool rle) {
    bool ok = true;
    for (int f = 0; f < FACE_COUNT; ++f) {
        Image image(size, size, 3);
        for (int py = 0; py < size; ++py) {
            // The loader puts the picture's top row at t = 0.
            const float t = (float(py) + 0.5f) / float(size);
            for (int px = 0; px < size; ++px) {
                const float s = (float(px) + 0.5f) / float(size);
                const Rgb c = colour(facePoint(Face(f), s, t));
                uint8_t* out = image.at(px, py);
                out[0] = toByte(c.r);
                out[1] = toByte(c.g);
                out[2] = toByte(c.b);
            }
        }
        ok = writeTga(dir + "/" + files[f], image, rle) && ok;
    }
    return ok;
}

}  // namespace sky
}  // namespace datagen
