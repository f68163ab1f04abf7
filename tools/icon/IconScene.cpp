// The icon's scene: the ring and the pieces, read with the game's model and TGA parsers.
#include "IconScene.h"

#include <cmath>
#include <cstdio>

#include "mlkLoad.h"
#include "tgaload.h"

namespace icon {

namespace {

const int COLUMNS = 16, ROWS = 8;
// The game's square colours: light, dark, and the light squares' green when marked (a dark
// square keeps its red and blue and turns full green).
const float LIGHT = 1.0f, DARK = 70.0f / 255, LIT = 160.0f / 255;
// The bold ring's dark blocks: near black, so that they stand apart from the white ones at a
// glance and the green from both.
const float BOLD_DARK = 76.0f / 255;
// Rows are turned around the tube so that row 0 faces straight up: a row of squares lies on
// top of the ring, where the pieces stand upright, instead of an edge between two rows.
const float TOP_ROW_START = 90.0f - 180.0f / ROWS;

float columnAngle(float column) {
    return radians(column * 360.0f / COLUMNS);
}
float rowAngle(float row) {
    return radians(TOP_ROW_START + row * 360.0f / ROWS);
}

// A point of the ring at `reach` from the tube's centre line, with the ring in the x-z plane
// and y up; column angle 0 points away from the viewer (-z).
Vec3 ringPoint(float phi, float theta, float reach) {
    const float out = RING_RADIUS + reach * std::cos(theta);
    return {out * std::sin(phi), reach * std::sin(theta), -out * std::cos(phi)};
}

Vec3 ringNormal(float phi, float theta) {
    return {std::cos(theta) * std::sin(phi), std::sin(theta), -std::cos(theta) * std::cos(phi)};
}

std::string readTexture(IconScene& scene, const char* name, const Texture** out) {
    for (const Texture& t : scene.textures) {
        if (t.name == name) {
            *out = &t;
            return "";
        }
    }
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return std::string("cannot open ") + name;
    image_t image;
    const char* error = tgaDecode(file, &image, 0);
    std::fclose(file);
    if (error != nullptr) return std::string(name) + ": " + error;
    Texture t;
    t.name = name;
    t.width = image.info.width;
    t.height = image.info.height;
    t.components = image.info.components;
    t.data.assign(image.data, image.data + size_t(image.info.bytes));
    tgaFree(&image);
    scene.textures.push_back(std::move(t));
    *out = &scene.textures.back();
    return "";
}

// The squares: flat quads as the game draws them, with the ring's smooth normals at their
// corners and the second picture (the bevel) spread over each.
std::string addRing(IconScene& scene, const std::vector<Square>& marked, bool bold) {
    const Texture* bevel = nullptr;
    if (!bold) {
        const std::string error = readTexture(scene, "data/2nd_texture.tga", &bevel);
        if (!error.empty()) return error;
    }
    // Light and dark, plain and marked: the game's colours.
    const float dark = bold ? BOLD_DARK : DARK;
    const Vec3 colours[2][2] = {{{LIGHT, LIGHT, LIGHT}, {dark, dark, dark}},
                                {{LIT, 1, LIT}, {dark, 1, dark}}};
    // The squares of one colour: single ones, or blocks of 2 x 2 on the bold ring.
    const int block = bold ? 2 : 1;
    const Surface* shades[2][2];
    for (int m = 0; m < 2; ++m) {
        for (int k = 0; k < 2; ++k) {
            Surface s;
            s.texture = bevel;
            s.tint = colours[m][k];
            s.specular = 0.25f;
            s.shininess = 24;
            scene.surfaces.push_back(s);
            shades[m][k] = &scene.surfaces.back();
        }
    }
    for (int k = 0; k < COLUMNS; ++k) {
        for (int l = 0; l < ROWS; ++l) {
            const float p[2] = {columnAngle(float(k)), columnAngle(float(k + 1))};
            const float t[2] = {rowAngle(float(l)), rowAngle(float(l + 1))};
            const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Vec3 pos[4], nrm[4];
            for (int c = 0; c < 4; ++c) {
                pos[c] = ringPoint(p[corners[c][0]], t[corners[c][1]], TUBE_RADIUS);
                nrm[c] = ringNormal(p[corners[c][0]], t[corners[c][1]]);
            }
            const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const int* tri : halves) {
                Triangle tr;
                for (int c = 0; c < 3; ++c) {
                    tr.position[c] = pos[tri[c]];
                    tr.normal[c] = nrm[tri[c]];
                    tr.u[c] = float(corners[tri[c]][0]);
                    tr.v[c] = float(corners[tri[c]][1]);
                }
                bool mark = false;
                for (const Square& q : marked)
                    mark = mark || (q.column / block == k / block && q.row / block == l / block);
                tr.surface = shades[mark][(k / block + l / block) % 2];
                scene.triangles.push_back(tr);
            }
        }
    }
    return "";
}

// The piece's frame on its square: standing on the square's face, upright along the ring's
// normal there, turned about that axis from the ring's direction of travel.
Frame pieceFrame(const Placement& piece) {
    const float phi = columnAngle(piece.column + 0.5f);
    const float theta = rowAngle(piece.row + 0.5f);
    Frame f;
    // The face's centre lies nearer the tube's centre line than its corners.
    f.origin = ringPoint(phi, theta, TUBE_RADIUS * std::cos(radians(180.0f / ROWS)));
    f.ay = ringNormal(phi, theta);
    const Vec3 along{std::cos(phi), 0, std::sin(phi)};
    const float turn = radians(piece.turn);
    f.ax = normalize(along * std::cos(turn) + cross(f.ay, along) * std::sin(turn));
    f.az = cross(f.ax, f.ay);
    f.scale = piece.scale;
    return f;
}

std::string addPiece(IconScene& scene, const Placement& piece) {
    const std::string name = std::string("data/") + piece.model;
    FILE* file = std::fopen(name.c_str(), "r");
    if (file == nullptr) return "cannot open " + name;
    mlkObject_t object;
    char path[] = "data/";
    const bool ok = mlkParse(file, path, &object);
    std::fclose(file);
    if (!ok) return name + ": " + mlkParseError();

    std::string error;
    std::vector<const Surface*> surfaces;
    for (unsigned int m = 0; m < object.NumMaterials && error.empty(); ++m) {
        const mlkMat_t& mat = object.Material[m];
        Surface s;
        error = readTexture(scene, mat.TextureMap, &s.texture);
        s.tint = {mat.Diffuse[0], mat.Diffuse[1], mat.Diffuse[2]};
        s.specular = 0.35f;
        s.shininess = 40;
        scene.surfaces.push_back(s);
        surfaces.push_back(&scene.surfaces.back());
    }
    const Frame frame = pieceFrame(piece);
    for (unsigned int m = 0; m < object.NumMeshes && error.empty(); ++m) {
        const mlkMesh_t& mesh = object.Mesh[m];
        for (unsigned int t = 0; t < mesh.NumIndices; ++t) {
            Triangle tr;
            for (int c = 0; c < 3; ++c) {
                const unsigned int i = mesh.Indices[t][c];
                const float* p = mesh.Vertices[i];
                const float* n = mesh.VertexNormals[i];
                tr.position[c] = frame.point({p[0], p[1], p[2]});
                tr.normal[c] = normalize(frame.direction({n[0], n[1], n[2]}));
                tr.u[c] = mesh.UV[i][0];
                tr.v[c] = mesh.UV[i][1];
            }
            tr.surface = surfaces[mesh.MaterialIndex];
            scene.triangles.push_back(tr);
        }
    }
    mlkFreeObject(&object);
    return error;
}

}  // namespace

Vec3 Texture::sample(float u, float v) const {
    const float x = u * width - 0.5f, y = v * height - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    Vec3 sum;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int px = ((int(fx) + dx) % width + width) % width;
            const int py = ((int(fy) + dy) % height + height) % height;
            const uint8_t* p = &data[(size_t(py) * width + px) * components];
            const Vec3 c = components >= 3 ? Vec3{float(p[0]), float(p[1]), float(p[2])}
                                           : Vec3{float(p[0]), float(p[0]), float(p[0])};
            const float w = (dx ? ax : 1 - ax) * (dy ? ay : 1 - ay);
            sum = sum + c * (w / 255);
        }
    }
    return sum;
}

std::string buildScene(IconScene& scene, const Layout& layout) {
    std::string error = addRing(scene, layout.marked, layout.bold);
    for (size_t i = 0; i < layout.pieces.size() && error.empty(); ++i)
        error = addPiece(scene, layout.pieces[i]);
    return error;
}

}  // namespace icon
