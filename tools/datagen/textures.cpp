// The board's per-square overlay and the living room's smoke sprites.
#include "datagen.h"
#include "noise.h"
#include "tga_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// 1 below edge0, 0 above edge1, smooth in between.
float fallOff(float edge0, float edge1, float v) {
    return 1.0f - smoothstep01(clamp01((v - edge0) / (edge1 - edge0)));
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(255.0f * clamp01(v)));
}

// Stretched once over every square of the ring: a bright face with a soft darker rim, so
// neighbouring squares read as separate tiles. Grey, but stored as colour: the board
// multiplies the colour of the squares by it, whereas a greyscale file would load as alpha,
// which the board does not blend, and the rim would never show. Symmetric, so the edges of a
// square meet their neighbour's edges the same way whichever way round the square is mapped.
bool writeOverlay(const std::string& path) {
    constexpr int N = 128;
    constexpr float RIM = 0.18f;   // width of the darkening, as a fraction of the square
    constexpr float EDGE = 0.45f;  // brightness at the very edge
    Image img(N, N, 3);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
            const float fx = smoothstep01(clamp01(std::min(u, 1.0f - u) / RIM));
            const float fy = smoothstep01(clamp01(std::min(v, 1.0f - v) / RIM));
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = toByte(EDGE + (1.0f - EDGE) * fx * fy);
        }
    return writeTga(path, img, false);
}

// One puff of smoke: a cluster of soft blobs with a denser middle, their outline pushed in
// and out by noise, inside a round envelope that reaches zero well before the border.
// The sprites are drawn with linear filtering, no mipmaps and repeat wrapping: any alpha on
// the border would show as a square edge or bleed in from the opposite side, and any detail
// finer than a few texels would sparkle, because a puff is drawn from some ten to sixty
// pixels across, shrinking the 128 texels without averaging them. So every feature spans
// twenty texels or more, and the dense middle keeps the fire colours clear where puffs overlap
// rather than mixed half and half with the wall behind. RGB stays white-ish everywhere (also
// where alpha is 0, so filtering at the rim does not pull in a dark fringe); the fire colour
// tints it when drawn.
Image makePuff(uint32_t seed, int blobs, float noiseScale, float ragged) {
    constexpr int N = 128;
    const float centre = (N - 1) * 0.5f;
    const float radius = centre - 3.0f;  // envelope radius in pixels
    struct Blob {
        float x, y, r;
    };
    Rng rng(seed);
    Blob cluster[8];
    blobs = std::min(blobs, 8);
    cluster[0] = {0.0f, 0.0f, 0.7f};
    for (int i = 1; i < blobs; ++i) {
        const float angle = rng.range(0.0f, 6.2831853f);
        const float dist = rng.range(0.2f, 0.38f);
        cluster[i] = {dist * std::cos(angle), dist * std::sin(angle), rng.range(0.38f, 0.55f)};
    }
    // The noise lattice is turned against the pixel grid, so its cells do not line up into
    // visible rows and columns.
    const float turn = rng.range(0.3f, 1.2f);
    const float cs = std::cos(turn), sn = std::sin(turn);
    Image img(N, N, 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float px = (x - centre) / radius, py = (y - centre) / radius;
            const float r = std::sqrt(px * px + py * py);
            const float nx = (cs * px - sn * py) * noiseScale + 50.0f;
            const float ny = (sn * px + cs * py) * noiseScale + 50.0f;
            const float shape = fbm(nx, ny, seed, 2);
            const float body = fbm(nx * 0.5f, ny * 0.5f, seed + 7u, 2);
            // Union of the blobs, each with its edge pushed in and out by the noise.
            float clear = 1.0f;
            for (int i = 0; i < blobs; ++i) {
                const float dx = px - cluster[i].x, dy = py - cluster[i].y;
                const float d = std::sqrt(dx * dx + dy * dy) / cluster[i].r;
                const float edge = d * (1.0f + ragged * (shape - 0.5f));
                clear *= 1.0f - fallOff(0.0f, 1.0f, edge);
            }
            const float core = std::exp(-r * r * 3.0f);
            const float density =
                (1.0f - clear) * (0.55f + 0.45f * core) * (0.9f + 0.4f * (body - 0.5f));
            const float envelope = fallOff(0.5f, 1.0f, r);
            uint8_t* p = img.at(x, y);
            const uint8_t shade = toByte(0.92f + 0.16f * (body - 0.5f));
            p[0] = p[1] = p[2] = shade;
            p[3] = toByte(density * envelope);
        }
    return img;
}

}  // namespace

bool writeTextures(const std::string& dataDir) {
    const std::string smokeDir = dataDir + "/worlds/livingRoom";
    if (!makeDirs(smokeDir)) return false;
    bool ok = writeOverlay(dataDir + "/2nd_texture.tga");
    // Three different puffs: a round one, a lumpy one and a ragged one. Uncompressed, as the
    // sprite reader has no run-length decoding.
    ok = writeTga(smokeDir + "/smoke01.tga", makePuff(101u, 4, 3.0f, 0.5f), false) && ok;
    ok = writeTga(smokeDir + "/smoke02.tga", makePuff(202u, 6, 4.0f, 0.7f), false) && ok;
    ok = writeTga(smokeDir + "/smoke03.tga", makePuff(303u, 7, 5.0f, 0.9f), false) && ok;
    return ok;
}

}  // namespace datagen
