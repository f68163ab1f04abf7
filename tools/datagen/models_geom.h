// Mesh building blocks for the piece models: surfaces of revolution, extruded profiles,
// boxes, convex clipping, and the writer of the game's model text format.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace datagen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
Vec3 normalized(const Vec3& a);

struct Vertex {
    Vec3 p;
    float u = 0, v = 0;
};

// One mesh of the file. Triangles run counter-clockwise seen from outside. The game
// averages facet normals over triangles that share a vertex index, so a sharp edge is
// made by giving each side its own vertices.
struct Mesh {
    std::string name;
    std::vector<Vertex> verts;
    std::vector<std::array<int, 3>> tris;

    int add(const Vec3& p, float u, float v);
    void tri(int a, int b, int c) { tris.push_back({a, b, c}); }
    // Quad a-b-c-d counter-clockwise seen from outside.
    void quad(int a, int b, int c, int d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    void append(const Mesh& other);
};

// A point of a profile in the (radius, height) half-plane. `sharp` splits the shading
// there; `lift` scales the crown lift of revolve at this point; `segments`, if set, is the
// number of segments of this ring instead of the one the options choose by its radius.
struct ProfilePoint {
    float r, y;
    bool sharp = false;
    float lift = 0.0f;
    int segments = 0;
};
using Profile = std::vector<ProfilePoint>;

// Appends points of a circular arc (centre cr, cy) from angle a0 to a1 in degrees,
// measured from the downward direction towards +r.
void addArc(Profile& p, float cr, float cy, float radius, float a0, float a1, int steps);

struct RevolveOptions {
    int segments = 32;
    Vec3 offset;            // where the axis stands
    float texScale = 1.0f;  // model units per texture repeat
    float vStart = 0.0f;    // v at the start of the profile
    // Crown lift: per segment j, y += point.lift * lift[j % lift.size()].
    std::vector<float> lift;
    // Rings narrower than thinRadius (and without lift) get thinSegments instead: on a
    // thin ring fewer segments stray no further from the circle than `segments` do on the
    // widest. Rings of different counts are zipped together by angle.
    int thinSegments = 0;
    float thinRadius = 0.0f;
    // A second step down for the narrowest rings, by the same rule.
    int thinnerSegments = 0;
    float thinnerRadius = 0.0f;
};

// Surface of revolution around the y axis of a profile that starts and ends on the axis
// (r == 0) going up the outside, so the result is closed. u follows the angle mirrored at
// the back (no texture seam, so normals stay smooth all around), v the arc length.
Mesh revolve(const Profile& profile, const RevolveOptions& options);
Mesh sphere(const Vec3& centre, float radius, int segments, int rings, float texScale);
// Box with its own vertices per face.
Mesh box(const Vec3& lo, const Vec3& hi, float texScale);

// A 2D outline (x, y), counter-clockwise, extruded symmetric about z = 0 with rounded
// edges. The wall's half-thickness is halfWidth(x, y) (an affine function, so the flat
// sides stay planar); `round` is the radius of the rounding, `roundSteps` its bands.
struct Outline {
    std::vector<std::array<float, 2>> pts;
    std::vector<bool> sharp;
};
struct ExtrudeOptions {
    float w0 = 0.2f, wx = 0.0f, wy = 0.0f;  // halfWidth = w0 + wx * x + wy * y
    float round = 0.05f;
    int roundSteps = 3;
    float texScale = 1.0f;
};
Mesh extrude(const Outline& outline, const ExtrudeOptions& options);
// Closed Catmull-Rom curve through control points, `steps` samples per span; points
// marked sharp stay corners. Samples within `tolerance` of the outline through the samples
// kept are dropped, so tight bends keep their points and flat stretches lose theirs.
Outline splineOutline(const std::vector<std::array<float, 3>>& control, int steps,
                      float tolerance = 0.0f);

// Keeps the part of a closed convex shell with dot(n, p) <= d and closes it with a flat cap.
Mesh clipConvex(const Mesh& shell, const Vec3& n, float d, float texScale);

// Affine maps applied to every vertex; a map with negative determinant also flips the
// triangles so they stay counter-clockwise.
Mesh transformed(const Mesh& m, const std::array<float, 9>& linear, const Vec3& offset);
std::array<float, 9> rotationY(float degrees);
std::array<float, 9> rotationZ(float degrees);
std::array<float, 9> rotationX(float degrees);
std::array<float, 9> scaling(float sx, float sy, float sz);
std::array<float, 9> compose(const std::array<float, 9>& a, const std::array<float, 9>& b);

struct Material {
    std::string name;
    float diffuse[3];
    float emission[3];
    std::string texture;  // file name in the model's directory
};

struct Model {
    std::string title;
    std::vector<Mesh> meshes;
    std::vector<int> materialOf;  // per mesh
    std::vector<Material> materials;
};

// Writes the model text format; false (with a message) if a line or name would break
// the format's limits or the file cannot be written. `dir` is the directory the game
// reads the model from ("data/"): texture paths are that prefix plus the name.
bool writeModelFile(const std::string& path, const Model& model, const std::string& dir);

}  // namespace datagen
