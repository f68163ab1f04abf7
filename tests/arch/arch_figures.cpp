// Figures of the parts that need no GL, which must be the same on every architecture: perft
// counts, the computer player's searches and games for fixed seeds (units, nodes, kills,
// moves and values), and every picture and model of a data set as the game's parsers read
// them (sizes, counts and a checksum of every decoded byte and of every float's bits). The
// other architectures' stage compares these lines with amd64's, printed in the same run.
//   arch_figures [DATA_DIR=data]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DumbNode.h"
#include "SpielFeld.h"
#include "kicontroller.h"
#include "mlkLoad.h"
#include "perft.h"
#include "tgaload.h"
#include "../ai/search_positions.h"

namespace {

// FNV-1a over bytes, and over integers and floats byte by byte from the lowest, so the sum
// is the same whatever the machine's byte order.
struct Checksum {
    std::uint64_t value = 1469598103934665603ull;
    void byte(unsigned char b) { value = (value ^ b) * 1099511628211ull; }
    void bytes(const unsigned char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) byte(p[i]);
    }
    void word(std::uint32_t w) {
        for (int s = 0; s < 32; s += 8) byte(static_cast<unsigned char>(w >> s));
    }
    void floats(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &f[i], sizeof bits);
            word(bits);
        }
    }
};

void perftFigures(FILE* out) {
    SpielFeld board;
    perftStartingPosition(&board);
    // Depth 4 (2.3 million lines) is perft_test's, against known values.
    for (int depth = 1; depth <= 3; ++depth) {
        const PerftCounts c = perftCount(&board, depth);
        std::fprintf(out, "perft %d: %llu leaves, %llu moves, %llu king captures\n", depth,
                     static_cast<unsigned long long>(c.leaves),
                     static_cast<unsigned long long>(c.moves),
                     static_cast<unsigned long long>(c.kingCaptures));
    }
}

struct SearchFigures {
    long units = 0, nodes = 0, kills = 0;
    int move[5] = {};
};

// One search as the game runs it, one unit per call, with the tie-breaks seeded.
SearchFigures search(SpielFeld* board, int level, unsigned seed) {
    SearchFigures f;
    KiController* ki = new KiController(board, level);
    srand(seed);
    ki->think(1.0f);  // a budget of exactly one unit is not spent yet
    while (ki->hasjobs) {
        ki->think(1.0f);
        ++f.units;
    }
    f.nodes = ki->totalnodes + 1;
    f.kills = ki->deletednodes;
    std::copy(ki->returnvalue, ki->returnvalue + 5, f.move);
    delete ki;
    return f;
}

void printSearch(FILE* out, const char* what, const SearchFigures& f) {
    std::fprintf(out, "%s: %ld units, %ld nodes, %ld kills, move %d,%d-%d,%d (%d)\n", what, f.units,
                 f.nodes, f.kills, f.move[0], f.move[1], f.move[2], f.move[3], f.move[4]);
}

// The search bench's positions at every level.
bool searchFigures(FILE* out) {
    std::vector<aitest::Line> positions = {{"opening", {}}};
    for (const aitest::Line& line : aitest::middleGames()) positions.push_back(line);
    for (const aitest::Line& pos : positions) {
        SpielFeld* board = aitest::play(pos);
        if (board == nullptr) {
            std::fprintf(stderr, "%s: the move sequence is no longer legal\n", pos.name);
            return false;
        }
        for (int level = 1; level <= 3; ++level) {
            char what[64];
            std::snprintf(what, sizeof what, "search %s level %d", pos.name, level);
            printSearch(out, what, search(board, level, 4242));
        }
        delete board;
    }
    return true;
}

// Games of the computer against itself at level 2, each opened by four moves drawn from a
// generator seeded by the game's number, every search seeded by game and ply: the random
// tie-breaks decide many of these moves.
void gameFigures(FILE* out) {
    for (int game = 0; game < 4; ++game) {
        SpielFeld* board = aitest::opening();
        std::mt19937 draw(unsigned(game) + 1u);
        Checksum moves;
        long nodes = 0;
        int ply = 0;
        for (; ply < 60; ++ply) {
            const std::vector<aitest::Move> marked = aitest::markedMoves(board);
            if (marked.empty()) break;
            aitest::Move m;
            if (ply < 4) {
                m = marked[std::uniform_int_distribution<size_t>(0, marked.size() - 1)(draw)];
            } else {
                const SearchFigures f = search(board, 2, 7919u * unsigned(game) + unsigned(ply));
                nodes += f.nodes;
                for (int v : f.move) moves.word(std::uint32_t(v));
                m = {f.move[0], f.move[1], f.move[2], f.move[3]};
            }
            if (board->bewegen(m.vonX, m.vonY, m.nachX, m.nachY, true) < 0) {
                ++ply;
                break;
            }
        }
        std::fprintf(out, "game %d: %d plies, %ld nodes, moves and values %016llx\n", game, ply,
                     nodes, static_cast<unsigned long long>(moves.value));
        delete board;
    }
}

std::vector<std::string> filesEndingIn(const std::string& dir, const std::string& ending) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().string();
        if (entry.is_regular_file() && name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string relative(const std::string& path, const std::string& dir) {
    return path.substr(dir.size() + 1);
}

// Every picture decoded as the game decodes it; greyscale ones as luminance.
bool pictureFigures(FILE* out, const std::string& dir) {
    bool ok = true;
    for (const std::string& path : filesEndingIn(dir, ".tga")) {
        FILE* f = std::fopen(path.c_str(), "rb");
        image_t image;
        std::memset(&image, 0, sizeof image);
        const char* error =
            f ? tgaDecode(f, &image, tgaGREY_ALPHA | tgaGREY_LUMINANCE) : "cannot open";
        if (f) std::fclose(f);
        if (error != nullptr) {
            std::fprintf(out, "picture %s: %s\n", relative(path, dir).c_str(), error);
            ok = false;
            continue;
        }
        Checksum sum;
        sum.bytes(image.data, size_t(image.info.bytes));
        std::fprintf(out, "picture %s: type %d, %d x %d, %d bits, colour 0x%04x, %016llx\n",
                     relative(path, dir).c_str(), image.info.image_type, image.info.width,
                     image.info.height, image.info.pixel_depth, image.info.tgaColourType,
                     static_cast<unsigned long long>(sum.value));
        tgaFree(&image);
    }
    return ok;
}

// Every model parsed as the game parses it, with the normals it computes.
bool modelFigures(FILE* out, const std::string& dir) {
    bool ok = true;
    std::string texturePath = dir + "/";
    for (const std::string& path : filesEndingIn(dir, ".txt")) {
        FILE* f = std::fopen(path.c_str(), "r");
        mlkObject_t object;
        if (f == nullptr || !mlkParse(f, texturePath.data(), &object)) {
            std::fprintf(out, "model %s: %s\n", relative(path, dir).c_str(),
                         f ? mlkParseError() : "cannot open");
            if (f) std::fclose(f);
            ok = false;
            continue;
        }
        std::fclose(f);
        std::fprintf(out, "model %s: %u meshes, %u materials\n", relative(path, dir).c_str(),
                     object.NumMeshes, object.NumMaterials);
        for (unsigned int m = 0; m < object.NumMeshes; ++m) {
            const mlkMesh_t& mesh = object.Mesh[m];
            Checksum points, corners, normals;
            points.floats(&mesh.Vertices[0][0], size_t(mesh.NumVertices) * 3);
            points.floats(&mesh.UV[0][0], size_t(mesh.NumVertices) * 2);
            for (unsigned int t = 0; t < mesh.NumIndices; ++t)
                for (int k = 0; k < 3; ++k) corners.word(mesh.Indices[t][k]);
            normals.floats(&mesh.FaceNormals[0][0], size_t(mesh.NumIndices) * 3);
            normals.floats(&mesh.VertexNormals[0][0], size_t(mesh.NumVertices) * 3);
            std::fprintf(out,
                         "  mesh %u: material %u, %u vertices %016llx, %u triangles %016llx, "
                         "normals %016llx\n",
                         m, mesh.MaterialIndex, mesh.NumVertices,
                         static_cast<unsigned long long>(points.value), mesh.NumIndices,
                         static_cast<unsigned long long>(corners.value),
                         static_cast<unsigned long long>(normals.value));
        }
        for (unsigned int m = 0; m < object.NumMaterials; ++m) {
            const mlkMat_t& mat = object.Material[m];
            // Hexadecimal floats: every bit of the value.
            std::fprintf(out, "  material %u: diffuse %a %a %a, emission %a %a %a, \"%s\"\n", m,
                         mat.Diffuse[0], mat.Diffuse[1], mat.Diffuse[2], mat.Emission[0],
                         mat.Emission[1], mat.Emission[2], mat.TextureMap);
        }
        mlkFreeObject(&object);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "data";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    // The controller prints a statistics line when it is destroyed; keep those out of the
    // figures by sending the process's standard output to /dev/null and the figures elsewhere.
    std::fflush(stdout);
    FILE* out = fdopen(dup(1), "w");
    const int devnull = open("/dev/null", O_WRONLY);
    if (!out || devnull < 0 || dup2(devnull, 1) < 0) return 1;
    close(devnull);

    perftFigures(out);
    bool ok = searchFigures(out);
    gameFigures(out);
    ok = pictureFigures(out, dir) && ok;
    ok = modelFigures(out, dir) && ok;
    std::fclose(out);
    return ok ? 0 : 1;
}
