// A software rasteriser for the icon: triangles into a supersampled buffer with depth.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace icon {

namespace {

// Twice the signed area of the triangle a, b, p: its sign tells on which side of the line a-b the
// point lies, and 0 means on it. For a = (0, 0), b = (4, 0), p = (1, 2) it is 4 * 2 - 0 * 1 = 8.
float edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The displayed value of a channel to linear light and back (a plain 2.2 power: the
// filter only needs to average edges as the eye sees them).
float toLinear(float c) {
    // Clamped first, since a negative base would give NaN, and a highlight above 1 then weighs no
    // more than white in the average.
    return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f);
}
float toDisplay(float c) {
    return std::pow(std::clamp(c, 0.0f, 1.0f), 1 / 2.2f);
}

}  // namespace

// Depth starts at infinity, so the first surface to reach a sample passes the depth test.
Raster::Raster(int w, int h)
    : width(w),
      height(h),
      colour(size_t(w) * h),
      cover(size_t(w) * h, 0.0f),
      depth(size_t(w) * h, INFINITY) {}

void Raster::triangle(const RasterVertex (&v)[3], const Shader& shader, const void* surface) {
    const float area = edge(v[0].sx, v[0].sy, v[1].sx, v[1].sy, v[2].sx, v[2].sy);
    // A triangle seen edge-on covers nothing, and its area would divide the weights below by zero.
    if (std::fabs(area) < 1e-12f) return;
    const int x0 = std::max(0, int(std::floor(std::min({v[0].sx, v[1].sx, v[2].sx}))));
    const int x1 = std::min(width - 1, int(std::ceil(std::max({v[0].sx, v[1].sx, v[2].sx}))));
    const int y0 = std::max(0, int(std::floor(std::min({v[0].sy, v[1].sy, v[2].sy}))));
    const int y1 = std::min(height - 1, int(std::ceil(std::max({v[0].sy, v[1].sy, v[2].sy}))));
    const float inv[3] = {1 / v[0].depth, 1 / v[1].depth, 1 / v[2].depth};
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Sample at the centre; either winding counts, both sides are drawn.
            const float px = x + 0.5f, py = y + 0.5f;
            // Each corner's weight is the share of the area opposite it. Dividing by the signed
            // area makes all three positive inside for either winding.
            float b[3] = {edge(v[1].sx, v[1].sy, v[2].sx, v[2].sy, px, py) / area,
                          edge(v[2].sx, v[2].sy, v[0].sx, v[0].sy, px, py) / area,
                          edge(v[0].sx, v[0].sy, v[1].sx, v[1].sy, px, py) / area};
            if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
            // Attributes vary linearly in the world, not on the screen: weigh by 1 / depth.
            const float w = b[0] * inv[0] + b[1] * inv[1] + b[2] * inv[2];
            // Halfway on screen between depths 1 and 3, w is 0.5 + 0.167 = 0.667 and d is 1.5, not
            // 2; the weights below become 0.75 and 0.25.
            const float d = 1 / w;
            const size_t i = size_t(y) * width + x;
            // At equal depth the surface drawn first stays, which also settles samples on an edge
            // two triangles share.
            if (d >= depth[i]) continue;
            for (int k = 0; k < 3; ++k) b[k] *= inv[k] * d;
            Fragment f;
            f.position = v[0].position * b[0] + v[1].position * b[1] + v[2].position * b[2];
            f.normal = normalize(v[0].normal * b[0] + v[1].normal * b[1] + v[2].normal * b[2]);
            f.u = v[0].u * b[0] + v[1].u * b[1] + v[2].u * b[2];
            f.v = v[0].v * b[0] + v[1].v * b[1] + v[2].v * b[2];
            depth[i] = d;
            colour[i] = shader(f, surface);
            cover[i] = 1;
        }
    }
}

std::vector<uint8_t> Raster::resolve(int factor) const {
    const int w = width / factor, h = height / factor;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    const float n = float(factor * factor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Vec3 sum;
            float covered = 0;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const size_t i = size_t(y * factor + sy) * width + x * factor + sx;
                    if (cover[i] == 0) continue;
                    const Vec3 c = colour[i];
                    sum = sum + Vec3{toLinear(c.x), toLinear(c.y), toLinear(c.z)};
                    covered += 1;
                }
            }
            uint8_t* p = &out[(size_t(y) * w + x) * 4];
            if (covered == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Divided by the covered samples, not by all of them, so that empty ones don't darken
            // the edges. With 4 of 16 covered, the colour is the mean of those 4 and alpha is 64.
            const float c[3] = {sum.x / covered, sum.y / covered, sum.z / covered};
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(toDisplay(c[k]) * 255));
            p[3] = uint8_t(std::lround(covered / n * 255));
        }
    }
    return out;
}

}  // namespace icon
