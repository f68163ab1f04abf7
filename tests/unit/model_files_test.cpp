// The twelve generated piece models, read with the game's own parser: they keep the file
// format's limits, stand on y = 0 inside their square, rank in height as the pieces do,
// are closed solids whose triangles face outwards (the loader's normals depend on it)
// without folds, and are light enough to draw all 32 in every frame.
#include "mlkLoad.h"
#include "tgaload.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char* const PIECES[6] = {"bauer", "turm", "springer", "laeufer", "dame", "koenig"};

struct ModelFile {
    std::string path;
    std::vector<std::string> lines;  // raw lines, newline included
    mlkObject_t object{};
    bool parsed = false;
    std::string error;
};

ModelFile load(const std::string& path) {
    ModelFile m;
    m.path = path;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        m.error = "cannot open " + path;
        return m;
    }
    std::string line;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        line += char(c);
        if (c == '\n') m.lines.push_back(line), line.clear();
    }
    if (!line.empty()) m.lines.push_back(line);
    std::rewind(f);
    char dir[] = "data/";
    m.parsed = mlkParse(f, dir, &m.object);
    if (!m.parsed) m.error = mlkParseError();
    std::fclose(f);
    return m;
}

struct Bounds {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};

Bounds bounds(const mlkObject_t& o) {
    Bounds b;
    for (unsigned m = 0; m < o.NumMeshes; ++m)
        for (unsigned v = 0; v < o.Mesh[m].NumVertices; ++v)
            for (int k = 0; k < 3; ++k) {
                b.lo[k] = std::fmin(b.lo[k], o.Mesh[m].Vertices[v][k]);
                b.hi[k] = std::fmax(b.hi[k], o.Mesh[m].Vertices[v][k]);
            }
    return b;
}

// A corner identified by its position: faces meeting at a sharp edge have their own vertices
// there, so closedness has to be judged by where the corners are, not by their indices.
using Key = std::tuple<float, float, float>;
Key key(const float* p) {
    return Key(p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f);
}  // -0 -> +0

class ModelFiles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        model = load(GetParam());
        ASSERT_TRUE(model.parsed) << model.path << ": " << model.error;
    }
    void TearDown() override {
        if (model.parsed) mlkFreeObject(&model.object);
    }
    ModelFile model;
};

TEST_P(ModelFiles, KeepsTheFormatLimits) {
    for (size_t i = 0; i < model.lines.size(); ++i)
        EXPECT_LE(model.lines[i].size(), 79u) << model.path << " line " << i + 1;
    const mlkObject_t& o = model.object;
    ASSERT_GE(o.NumMaterials, 1u);
    for (unsigned m = 0; m < o.NumMaterials; ++m) {
        const char* tex = o.Material[m].TextureMap;
        EXPECT_LE(std::strlen(tex), 31u);
        EXPECT_EQ(std::strncmp(tex, "data/", 5), 0) << tex;
        FILE* f = std::fopen(tex, "rb");
        EXPECT_NE(f, nullptr) << "texture missing: " << tex;
        if (f) std::fclose(f);
        // A white drawing colour lets the texture show as it is.
        for (int c = 0; c < 3; ++c) EXPECT_GT(o.Material[m].Diffuse[c], 0.8f);
    }
}

TEST_P(ModelFiles, StandsOnItsSquare) {
    const Bounds b = bounds(model.object);
    EXPECT_EQ(b.lo[1], 0.0f) << "the base must stand on y = 0";
    for (int k : {0, 2}) {
        EXPECT_GE(b.lo[k], -0.6f);
        EXPECT_LE(b.hi[k], 0.6f);
    }
    // The base rim is a sharp edge: each corner on y = 0 belongs either to the flat bottom,
    // lit from straight below, or to the upright wall. A normal in between means the loader
    // averaged across the rim, and the foot would look melted.
    int bottom = 0;
    const mlkObject_t& o = model.object;
    for (unsigned m = 0; m < o.NumMeshes; ++m)
        for (unsigned v = 0; v < o.Mesh[m].NumVertices; ++v) {
            if (o.Mesh[m].Vertices[v][1] != 0.0f) continue;
            const float ny = o.Mesh[m].VertexNormals[v][1];
            EXPECT_TRUE(ny < -0.99f || std::fabs(ny) < 0.5f) << "normal y " << ny << " on the rim";
            if (ny < -0.99f) ++bottom;
        }
    // The centre and a ring of at least 12 corners (the pieces are turned with 12 segments).
    EXPECT_GE(bottom, 13) << "no flat bottom facing down";
}

// Every edge is met by exactly one edge running the other way (closed, consistently wound),
// and every connected shell encloses a positive volume (wound outwards).
TEST_P(ModelFiles, IsClosedAndFacesOutwards) {
    const mlkObject_t& o = model.object;
    struct Tri {
        Key k[3];
        const float* p[3];
    };
    std::vector<Tri> tris;
    for (unsigned m = 0; m < o.NumMeshes; ++m)
        for (unsigned t = 0; t < o.Mesh[m].NumIndices; ++t) {
            Tri tri;
            for (int c = 0; c < 3; ++c) {
                tri.p[c] = o.Mesh[m].Vertices[o.Mesh[m].Indices[t][c]];
                tri.k[c] = key(tri.p[c]);
            }
            tris.push_back(tri);
        }
    std::map<std::pair<Key, Key>, std::vector<size_t>> edges;
    for (size_t t = 0; t < tris.size(); ++t)
        for (int c = 0; c < 3; ++c) edges[{tris[t].k[c], tris[t].k[(c + 1) % 3]}].push_back(t);

    std::vector<size_t> parent(tris.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    size_t open = 0;
    for (const auto& [edge, users] : edges) {
        auto back = edges.find({edge.second, edge.first});
        const size_t opposite = back == edges.end() ? 0 : back->second.size();
        if (opposite != users.size()) {
            if (open++ < 3) {
                const auto& [x, y, z] = edge.first;
                ADD_FAILURE() << model.path << ": unmatched edge at (" << x << ", " << y << ", "
                              << z << ")";
            }
            continue;
        }
        for (size_t t : users) parent[find(t)] = find(back->second.front());
    }
    EXPECT_EQ(open, 0u) << model.path << ": edges without a partner";

    std::map<size_t, double> volume;
    for (size_t t = 0; t < tris.size(); ++t) {
        const float* a = tris[t].p[0];
        const float* b = tris[t].p[1];
        const float* c = tris[t].p[2];
        volume[find(t)] += (double(a[0]) * (b[1] * c[2] - b[2] * c[1]) -
                            double(a[1]) * (b[0] * c[2] - b[2] * c[0]) +
                            double(a[2]) * (b[0] * c[1] - b[1] * c[0])) /
                           6.0;
    }
    for (const auto& [shell, v] : volume)
        EXPECT_GT(v, 1e-6) << model.path << ": a shell is wound inwards (volume " << v << ")";
}

// A face folded over its neighbours, or one without area, shows as a dark or flickering
// speck: every triangle has an area, and at each of its corners the smooth normal the loader
// computes leans towards the triangle's own side.
TEST_P(ModelFiles, HasNoFoldedFaces) {
    const mlkObject_t& o = model.object;
    size_t folded = 0;
    for (unsigned m = 0; m < o.NumMeshes; ++m)
        for (unsigned t = 0; t < o.Mesh[m].NumIndices; ++t) {
            const float* f = o.Mesh[m].FaceNormals[t];
            EXPECT_GT(f[0] * f[0] + f[1] * f[1] + f[2] * f[2], 0.5f)
                << model.path << ": triangle " << t << " has no area";
            for (int c = 0; c < 3; ++c) {
                const float* n = o.Mesh[m].VertexNormals[o.Mesh[m].Indices[t][c]];
                if (n[0] * f[0] + n[1] * f[1] + n[2] * f[2] <= 0.0f) ++folded;
            }
        }
    EXPECT_EQ(folded, 0u) << model.path << ": corners whose normal turns away from their face";
}

std::vector<std::string> allFiles() {
    std::vector<std::string> files;
    for (const char* colour : {"white", "black"})
        for (const char* piece : PIECES)
            files.push_back(std::string("data/") + piece + "-" + colour + ".txt");
    return files;
}

INSTANTIATE_TEST_SUITE_P(Pieces, ModelFiles, ::testing::ValuesIn(allFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(5, info.param.size() - 9);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

float height(const std::string& path) {
    ModelFile m = load(path);
    EXPECT_TRUE(m.parsed) << path << ": " << m.error;
    if (!m.parsed) return 0;
    const float h = bounds(m.object).hi[1];
    mlkFreeObject(&m.object);
    return h;
}

// The pieces must be told apart at a glance, and height is the first cue.
TEST(ModelHeights, RankAsThePieces) {
    for (const char* colour : {"white", "black"}) {
        auto h = [&](const char* piece) {
            return height(std::string("data/") + piece + "-" + colour + ".txt");
        };
        const float pawn = h("bauer"), rook = h("turm"), knight = h("springer");
        const float bishop = h("laeufer"), queen = h("dame"), king = h("koenig");
        EXPECT_LT(pawn, rook) << colour;
        EXPECT_LT(pawn, knight) << colour;
        EXPECT_LT(rook, bishop) << colour;
        EXPECT_LT(knight, bishop) << colour;
        EXPECT_LT(bishop, queen) << colour;
        EXPECT_LT(queen, king) << colour;
        EXPECT_LT(king, 3.0f) << colour;
    }
}

// The game draws all 32 pieces in every frame, and the software renderer pays for every
// triangle and for every mesh (the loader binds the texture and sets the material again per
// mesh): the whole set keeps within a budget that leaves most of the frame to the rest.
TEST(ModelBudget, TheWholeSetStaysLightEnoughForAFrame) {
    const int perArmy[6] = {8, 2, 2, 2, 1, 1};  // in the order of PIECES
    for (const char* colour : {"white", "black"}) {
        unsigned triangles = 0;
        for (int k = 0; k < 6; ++k) {
            const std::string path = std::string("data/") + PIECES[k] + "-" + colour + ".txt";
            ModelFile m = load(path);
            ASSERT_TRUE(m.parsed) << path << ": " << m.error;
            EXPECT_EQ(m.object.NumMeshes, 1u) << path;
            for (unsigned i = 0; i < m.object.NumMeshes; ++i)
                triangles += perArmy[k] * m.object.Mesh[i].NumIndices;
            mlkFreeObject(&m.object);
        }
        EXPECT_LE(triangles, 16u * 400u) << colour << ": over 400 triangles a piece on average";
    }
}

// The textures decode in full, have power-of-two sides, and between them use both the
// run-length and the uncompressed form, so both decoding paths serve real files.
TEST(ModelTextures, DecodeAndUseBothForms) {
    std::set<std::string> textures;
    for (const std::string& path : allFiles()) {
        ModelFile m = load(path);
        ASSERT_TRUE(m.parsed) << path << ": " << m.error;
        for (unsigned k = 0; k < m.object.NumMaterials; ++k)
            textures.insert(m.object.Material[k].TextureMap);
        mlkFreeObject(&m.object);
    }
    std::set<int> types;
    for (const std::string& tex : textures) {
        FILE* f = std::fopen(tex.c_str(), "rb");
        ASSERT_NE(f, nullptr) << tex;
        image_t image;
        const char* error = tgaDecode(f, &image, 0);
        std::fclose(f);
        ASSERT_EQ(error, nullptr) << tex << ": " << error;
        const int w = image.info.width, h = image.info.height;
        EXPECT_EQ(w & (w - 1), 0) << tex << " width " << w;
        EXPECT_EQ(h & (h - 1), 0) << tex << " height " << h;
        types.insert(image.info.image_type);
        tgaFree(&image);
    }
    EXPECT_TRUE(types.count(2)) << "no uncompressed texture";
    EXPECT_TRUE(types.count(10)) << "no run-length texture";
}

}  // namespace
