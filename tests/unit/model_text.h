// Builds model files in the loader's text format for tests.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace testsupport {

struct ModelMesh {
    std::string name = "body";
    int material = 0;
    std::vector<std::array<float, 5>> vertices;  // x, y, z, u, v
    std::vector<std::array<int, 3>> triangles;
    // Copied out verbatim, one per line, after their count; an empty list still writes the count
    // 0.
    std::vector<std::string> normalLines;  // the skipped normals block
};

struct ModelMaterial {
    std::string texture = "tex.tga";  // written between double quotes
    std::string diffuse = "1 1 1";
    std::string emission = "0 0 0";
};

// Counts come from the vector sizes, so they match the lines that follow, but vertex and material
// indices are written unchecked: a test can name one that does not exist.
inline std::string modelText(const std::vector<ModelMesh>& meshes,
                             const std::vector<ModelMaterial>& materials) {
    std::string t = "// test model\n// line 2\n// line 3\n// line 4\n// line 5\n";
    t += "Meshes: " + std::to_string(meshes.size()) + "\n";
    for (const ModelMesh& m : meshes) {
        t += m.name + " 0 " + std::to_string(m.material) + "\n";
        t += std::to_string(m.vertices.size()) + "\n";
        for (const auto& v : m.vertices) {
            char line[128];
            // %g keeps six significant digits, so 0.1234567 is written as 0.123457. A float takes
            // at most 12 characters this way, so the line stays well inside the buffer.
            std::snprintf(line, sizeof line, "0 %g %g %g %g %g 0\n", v[0], v[1], v[2], v[3], v[4]);
            t += line;
        }
        t += std::to_string(m.normalLines.size()) + "\n";
        for (const std::string& n : m.normalLines) t += n + "\n";
        t += std::to_string(m.triangles.size()) + "\n";
        for (const auto& tri : m.triangles)
            t += "0 " + std::to_string(tri[0]) + " " + std::to_string(tri[1]) + " " +
                 std::to_string(tri[2]) + " 0 0 0 1\n";
    }
    t += "\nMaterials: " + std::to_string(materials.size()) + "\n";
    for (const ModelMaterial& m : materials) {
        // The colour strings hold three numbers, and the fourth is added here: diffuse "1 1 1"
        // becomes "1 1 1 1".
        t += "Material\n0.2 0.2 0.2 1\n" + m.diffuse + " 1\n0 0 0 1\n" + m.emission + " 1\n";
        t += "0\n1\n\"" + m.texture + "\"\n\"\"\n";
    }
    return t;
}

}  // namespace testsupport
