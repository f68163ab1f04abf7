// The model parser: computed normals, texture paths and the refusal of malformed files,
// without GL (mlkload_test draws the display list made of a model).
#include "mlkLoad.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_text.h"

using testsupport::ModelMaterial;
using testsupport::ModelMesh;
using testsupport::modelText;

namespace {

// Parses model text from memory; returns "" or the loader's error.
std::string parseText(const std::string& text, mlkObject_t* object, const char* path = "data/") {
    // The stream reads straight out of text's own buffer, so text has to outlive f. Mode "r" never
    // writes, which is what makes casting away const acceptable here.
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(f, nullptr);
    // The default path is a string literal behind a char pointer, so the parser may only read it.
    // After a success the object holds the model's arrays, and the caller has to pass it to
    // mlkFreeObject.
    const bool ok = mlkParse(f, const_cast<char*>(path), object);
    std::fclose(f);
    return ok ? "" : mlkParseError();
}

// The tolerance absorbs the rounding of normalised vectors and of decimals such as 0.1 that have
// no exact float.
void expectVec(const float* v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-4f);
    EXPECT_NEAR(v[1], y, 1e-4f);
    EXPECT_NEAR(v[2], z, 1e-4f);
}

// Each vertex is x, y, z followed by the two texture coordinates. The corners run
// counter-clockwise seen from +z: (1,0,0) x (0,1,0) = (0,0,1), the normal the tests below expect.
ModelMesh cornerTriangle() {
    ModelMesh m;
    m.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    m.triangles = {{0, 1, 2}};
    return m;
}

TEST(ModelNormals, SingleTriangleFacesTheViewerItRunsCounterClockwiseFor) {
    mlkObject_t object;
    ASSERT_EQ(parseText(modelText({cornerTriangle()}, {ModelMaterial()}), &object), "");
    // Fatal on purpose: Mesh[0] is read next and exists only if this holds.
    ASSERT_EQ(object.NumMeshes, 1u);
    const mlkMesh_t& mesh = object.Mesh[0];
    expectVec(mesh.FaceNormals[0], 0, 0, 1);
    for (int v = 0; v < 3; ++v) expectVec(mesh.VertexNormals[v], 0, 0, 1);
    expectVec(mesh.Vertices[1], 1, 0, 0);
    // This 1 is the last of the five numbers of vertex 2, so it shows that the coordinates after
    // the position land in UV.
    EXPECT_FLOAT_EQ(mesh.UV[2][1], 1.0f);
    mlkFreeObject(&object);
}

TEST(ModelNormals, SharedEdgeAveragesAndOtherVerticesKeepTheirOwn) {
    ModelMesh m = cornerTriangle();
    // Vertex 3 lies behind the first triangle, so the new facet stands at a right angle to it:
    // (0,0,-1) x (0,1,0) = (1,0,0).
    m.vertices.push_back({0, 0, -1, 0, 0});
    m.triangles.push_back({0, 3, 2});  // facet normal (1, 0, 0), shares the edge 0–2
    mlkObject_t object;
    ASSERT_EQ(parseText(modelText({m}, {ModelMaterial()}), &object), "");
    const mlkMesh_t& mesh = object.Mesh[0];
    expectVec(mesh.FaceNormals[1], 1, 0, 0);
    // The two facet normals add up to (1,0,1), which has length sqrt(2), so each part becomes
    // 1/sqrt(2) = sqrt(0.5), about 0.7071. Both triangles have the same area and the same angles
    // at the shared corners, so weighting by either would give the same result.
    const float h = std::sqrt(0.5f);
    expectVec(mesh.VertexNormals[0], h, 0, h);
    expectVec(mesh.VertexNormals[2], h, 0, h);
    expectVec(mesh.VertexNormals[1], 0, 0, 1);
    expectVec(mesh.VertexNormals[3], 1, 0, 0);
    mlkFreeObject(&object);
}

TEST(ModelNormals, DegenerateTrianglesDoNotTurnTheirNeighbours) {
    ModelMesh m = cornerTriangle();
    m.vertices.push_back({2, 0, 0, 0, 0});
    m.triangles.push_back({0, 1, 3});  // collinear corners
    m.triangles.push_back({1, 1, 2});  // names vertex 1 twice
    mlkObject_t object;
    ASSERT_EQ(parseText(modelText({m}, {ModelMaterial()}), &object), "");
    const mlkMesh_t& mesh = object.Mesh[0];
    // A triangle without area has a zero cross product. Its normal must stay zero, since dividing
    // by that length would give NaN, which fails the comparison and would spread to the vertices.
    expectVec(mesh.FaceNormals[1], 0, 0, 0);
    // These corners are also used by the degenerate triangles, vertex 1 by both of them, yet only
    // the first triangle may shape their normals.
    for (int v = 0; v < 3; ++v) expectVec(mesh.VertexNormals[v], 0, 0, 1);
    mlkFreeObject(&object);
}

TEST(ModelNormals, MeshesAreNeverMerged) {
    ModelMesh a = cornerTriangle();
    ModelMesh b;
    b.name = "side";
    // Corners 0 and 2 lie exactly where mesh a has its own corners 0 and 2. Averaging by position
    // across meshes would give about (0.7071, 0, 0.7071) instead of the two separate normals
    // expected below.
    b.vertices = {{0, 0, 0, 0, 0}, {0, 0, -1, 0, 0}, {0, 1, 0, 0, 0}};
    b.triangles = {{0, 1, 2}};
    mlkObject_t object;
    ASSERT_EQ(parseText(modelText({a, b}, {ModelMaterial()}), &object), "");
    expectVec(object.Mesh[0].VertexNormals[0], 0, 0, 1);
    expectVec(object.Mesh[1].VertexNormals[0], 1, 0, 0);
    mlkFreeObject(&object);
}

TEST(ModelFile, NormalsBlockAndTexturePath) {
    for (int lines : {0, 1, 5}) {
        SCOPED_TRACE(lines);
        ModelMesh m = cornerTriangle();
        // The lines hold no numbers, so a parser that tried to read them as normals would fail
        // here. A count of 0 checks that the block may be empty.
        for (int i = 0; i < lines; ++i) m.normalLines.push_back("whatever " + std::to_string(i));
        ModelMaterial mat;
        mat.texture = "knight.tga";
        mat.diffuse = "0.5 0.25 1";
        mat.emission = "0.1 0.2 0.3";
        mlkObject_t object;
        ASSERT_EQ(parseText(modelText({m}, {mat}), &object), "");
        EXPECT_EQ(object.Mesh[0].NumVertices, 3u);
        // NumIndices counts triangles, not single indices: one triangle with three corners gives
        // 1.
        EXPECT_EQ(object.Mesh[0].NumIndices, 1u);
        ASSERT_EQ(object.NumMaterials, 1u);
        // The path passed to the parser is put directly before the name, so it has to bring its
        // own slash.
        EXPECT_STREQ(object.Material[0].TextureMap, "data/knight.tga");
        expectVec(object.Material[0].Diffuse, 0.5f, 0.25f, 1);
        expectVec(object.Material[0].Emission, 0.1f, 0.2f, 0.3f);
        mlkFreeObject(&object);
    }
}

// Every malformed file is refused with the line at fault; none may read or write outside
// the model's arrays (the sanitizer build runs these too).
TEST(ModelFile, MalformedFilesAreRefusedWithTheirLine) {
    const std::string good = modelText({cornerTriangle()}, {ModelMaterial()});
    // Counts lines from 1 and swaps only the text before the newline, so later lines keep their
    // numbers. The line must exist: a failed find gives npos, and npos + 1 wraps to 0, back to the
    // start of the text.
    auto replaceLine = [&](int lineNo, const std::string& with) {
        std::string t = good;
        size_t start = 0;
        for (int i = 1; i < lineNo; ++i) start = t.find('\n', start) + 1;
        const size_t end = t.find('\n', start);
        return t.replace(start, end - start, with);
    };
    auto cutAfterLine = [&](int lineNo) {
        size_t at = 0;
        for (int i = 0; i < lineNo; ++i) at = good.find('\n', at) + 1;
        return good.substr(0, at);
    };
    // Lines of the good file: 6 mesh count, 7 mesh header, 8 vertex count, 9–11 vertices,
    // 12 normal count, 13 triangle count, 14 triangle, 15 blank, 16 material count,
    // 17–25 the material (24 its texture line).
    ModelMesh longName = cornerTriangle();
    longName.name = std::string(32, 'n');
    ModelMesh badMaterial = cornerTriangle();
    badMaterial.material = 1;
    ModelMaterial longTexture;
    longTexture.texture = std::string(27, 't');  // "data/" + 27 = 32 characters
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "line 1: unexpected end of file"},
        {"line of 80", replaceLine(3, std::string(79, 'x')), "line 3: line longer than 79"},
        {"long word", replaceLine(6, "MeshesMeshesMes 1"), "line 6: word longer than 14"},
        {"no mesh count", replaceLine(6, "Meshes:"), "line 6: expected the mesh count"},
        {"negative count", replaceLine(6, "Meshes: -1"), "line 6: bad mesh count"},
        {"huge count", replaceLine(6, "Meshes: 2000000000"), "line 6: bad mesh count"},
        {"huge vertex count", replaceLine(8, "0x7fffffff"), "line 8: bad vertex count"},
        {"mesh name of 32", modelText({longName}, {ModelMaterial()}), "line 7: mesh name longer"},
        {"fewer vertices", replaceLine(8, "4"), "line 12: expected a vertex"},
        {"bad vertex", replaceLine(10, "0 1 2 3"), "line 10: expected a vertex"},
        {"index out of range", replaceLine(14, "0 0 1 3 0 0 0 1"), "line 14: vertex index 3"},
        {"negative index", replaceLine(14, "0 0 -1 2 0 0 0 1"), "line 14: vertex index -1"},
        {"more triangles", replaceLine(13, "2"), "line 15: expected a triangle"},
        {"normals past the end", replaceLine(12, "60"), "unexpected end of file"},
        {"endless normals", replaceLine(12, "0x7fffffff"), "unexpected end of file"},
        {"negative normals", replaceLine(12, "-1"), "line 12: bad normal count -1"},
        {"material out of range", modelText({badMaterial}, {ModelMaterial()}),
         "line 7: material index 1 out of range"},
        {"no materials", replaceLine(16, "Materials: 0"), "line 7: material index 0 out of range"},
        {"no quote", replaceLine(24, "tex.tga"), "line 24: expected a quoted texture name"},
        {"unclosed quote", replaceLine(24, "\"tex.tga"), "line 24: texture name not closed"},
        {"empty texture name", replaceLine(24, "\"\""), "line 24: empty texture name"},
        {"texture path of 32", modelText({cornerTriangle()}, {longTexture}),
         "line 24: texture path longer than 31"},
        {"no diffuse", replaceLine(19, "red"), "line 19: expected the diffuse colour"},
        {"cut in a material", cutAfterLine(20), "line 21: unexpected end of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mlkObject_t object;
        const std::string error = parseText(c.text, &object);
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        // A refused parse must leave nothing allocated behind, as this loop never calls
        // mlkFreeObject.
        EXPECT_EQ(object.Mesh, nullptr);
        EXPECT_EQ(object.Material, nullptr);
    }
    // Limits that are still fine: a 79-character line, a 31-character texture path, and a
    // file that ends right after the texture line of its last material.
    mlkObject_t object;
    // The newline counts towards the limit: 78 characters and the newline make 79, while the 79
    // characters refused above make 80.
    EXPECT_EQ(parseText(replaceLine(3, std::string(78, 'x')), &object), "");
    // The object is used again for the next parse, so each success is freed first or its arrays
    // would be lost.
    mlkFreeObject(&object);
    // The word before the material count is held only by its line.
    EXPECT_EQ(parseText(replaceLine(16, std::string(76, 'M') + " 1"), &object), "");
    // The 76 letters, the blank, the digit and the newline fill the line to exactly 79, and the
    // count after the long word must still be read.
    EXPECT_EQ(object.NumMaterials, 1u);
    mlkFreeObject(&object);
    ModelMaterial edge;
    // "data/" and 26 characters make 31, the longest path accepted; one more is refused above.
    edge.texture = std::string(26, 't');
    EXPECT_EQ(parseText(modelText({cornerTriangle()}, {edge}), &object), "");
    mlkFreeObject(&object);
    EXPECT_EQ(parseText(cutAfterLine(24), &object), "");
    mlkFreeObject(&object);
}

// The normals block is skipped unread, so its count is bounded by its lines alone: empty
// lines count too, and a block of them may claim more than half the file.
TEST(ModelFile, NormalsBlockOfEmptyLines) {
    ModelMesh m = cornerTriangle();
    m.normalLines.assign(1000, "");
    const std::string text = modelText({m}, {ModelMaterial()});
    // Checks the premise: each empty line costs a single byte, so a bound that allows two bytes a
    // line would wrongly refuse this file.
    ASSERT_GT(1000u, text.size() / 2);
    mlkObject_t object;
    ASSERT_EQ(parseText(text, &object), "");
    // The triangle comes after the block, so finding it shows that the skip stopped at the right
    // line.
    EXPECT_EQ(object.Mesh[0].NumIndices, 1u);
    expectVec(object.Mesh[0].VertexNormals[0], 0, 0, 1);
    mlkFreeObject(&object);
}

}  // namespace
