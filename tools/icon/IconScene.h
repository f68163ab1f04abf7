// The icon's scene: the game's ring of 16 x 8 squares and a few pieces standing on it, the
// pieces and their pictures read with the game's own loaders from data/.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Vec.h"

namespace icon {

struct Texture {
    std::string name;
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> data;  // rows from t = 0 up, as the game hands them to the GL
    // Bilinear and wrapping, as the game's textures are set up.
    Vec3 sample(float u, float v) const;
};

// How a surface reflects: its picture (or none), a colour the picture is multiplied by,
// and a highlight.
struct Surface {
    const Texture* texture = nullptr;
    Vec3 tint{1, 1, 1};
    float specular = 0, shininess = 1;
};

struct Triangle {
    Vec3 position[3], normal[3];
    float u[3] = {}, v[3] = {};
    const Surface* surface = nullptr;
};

// A piece on the ring: its model file in data/, the square it stands on (column around the
// ring from the back, row around the tube from the top, both 0-based and in squares), how
// far it is turned about its own axis (degrees) and its size (the game draws 0.2).
struct Placement {
    const char* model;
    float column, row, turn, scale;
};

struct IconScene {
    std::deque<Texture> textures;  // deques: surfaces and triangles point into them
    std::deque<Surface> surfaces;
    std::vector<Triangle> triangles;
};

// The ring's size as the game draws it: radius of the ring and of its tube.
inline constexpr float RING_RADIUS = 1.0f;
inline constexpr float TUBE_RADIUS = RING_RADIUS / 3;

// A square of the ring: column and row as for a placement.
struct Square {
    int column, row;
};

// What stands on the ring and which squares are lit green, as the game marks where a piece
// may move. A bold ring is for the small icons: its squares in blocks of 2 x 2, each block
// one colour (marked if a marked square is in it), plain black and white without the
// bevel's shading, so that the few pixels show few big shapes of strong contrast.
struct Layout {
    std::vector<Placement> pieces;
    std::vector<Square> marked;
    bool bold = false;
};

// Builds the ring and the pieces. Models and pictures are read from data/ relative to the
// working directory, as the game reads them. Returns "" or what failed.
std::string buildScene(IconScene& scene, const Layout& layout);

}  // namespace icon
