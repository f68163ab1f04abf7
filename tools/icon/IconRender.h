// Renders the icon's scene into an RGBA picture: the icon's squares, and the installer's
// pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IconScene.h"

namespace icon {

// Where the eye stands: above the ring's centre at `elevation` degrees over its plane,
// turned by `azimuth` degrees around it, at `distance` ring radii. The scene is then fitted
// into the picture with at least `margin` pixels left free on each side.
struct View {
    float elevation = 35, azimuth = 0, distance = 6;
    float margin = 0;
};

// width x height pixels, RGBA, rows from the top, straight alpha; each pixel averages
// `samples` x `samples` shading samples.
std::vector<uint8_t> renderPicture(const IconScene& scene, const View& view, int width, int height,
                                   int samples);

// The scene as the text of an SVG picture `size` units square, fitted as renderPicture fits
// it: each triangle that faces the eye a flat polygon of the colour its centre is shaded,
// drawn from the farthest to the nearest (the painter's order), so that it scales to any
// size.
std::string renderSvg(const IconScene& scene, const View& view, int size);

// Puts a soft shadow under the picture, a little below it, so that the light squares and
// the white pieces keep their edge on a light background.
void addShadow(std::vector<uint8_t>& rgba, int width, int height);

// Draws a line one pixel wide of `colour` around the picture's shape, outside and around its
// holes, under the picture: the small icons keep their edge on light panels, where their
// white squares would fade into the background.
void addOutline(std::vector<uint8_t>& rgba, int width, int height, Vec3 colour);

}  // namespace icon
