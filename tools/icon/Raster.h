// A software rasteriser for the icon: triangles with perspective-correct attributes into a
// supersampled buffer with depth, shaded per sample by the caller, then filtered down to the
// icon's pixels. It needs no display and no GL, so the build can run it anywhere, and the
// same scene gives the same pixels on every build.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Vec.h"

namespace icon {

// A triangle corner after projection.
struct RasterVertex {
    float sx = 0, sy = 0;   // position in samples, y down
    float depth = 1;        // distance along the view axis, > 0
    Vec3 position, normal;  // in the world, for the shading
    float u = 0, v = 0;
};

// What the shader gets at one sample: the corners' attributes, perspective-correct.
struct Fragment {
    Vec3 position, normal;
    float u = 0, v = 0;
};

// Colour (0..1 per channel, as displayed) of a fragment of a surface.
using Shader = std::function<Vec3(const Fragment&, const void* surface)>;

class Raster {
public:
    int width, height;         // in samples
    std::vector<Vec3> colour;  // per sample
    std::vector<float> cover;  // 1 where a surface was drawn
    std::vector<float> depth;

    Raster(int w, int h);
    void triangle(const RasterVertex (&v)[3], const Shader& shader, const void* surface);
    // The picture at 1 / factor of the buffer's sides, RGBA with straight alpha: each
    // pixel averages its factor x factor samples in linear light, its alpha the covered
    // share of them.
    std::vector<uint8_t> resolve(int factor) const;
};

}  // namespace icon
