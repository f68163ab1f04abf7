// Renders the icon's scene into a square RGBA picture of a given side.
#pragma once

#include <cstdint>
#include <vector>

#include "IconScene.h"

namespace icon {

// Where the eye stands: above the ring's centre at `elevation` degrees over its plane,
// turned by `azimuth` degrees around it, at `distance` ring radii. The scene is then fitted
// into the square with `margin` pixels left free on its longer side.
struct View {
    float elevation = 35, azimuth = 0, distance = 6;
    float margin = 0;
};

// size x size pixels, RGBA, rows from the top, straight alpha; each pixel averages
// `samples` x `samples` shading samples.
std::vector<uint8_t> renderIcon(const IconScene& scene, const View& view, int size, int samples);

// Puts a soft shadow under the picture, a little below it, so that the light squares and
// the white pieces keep their edge on a light background.
void addShadow(std::vector<uint8_t>& rgba, int size);

}  // namespace icon
