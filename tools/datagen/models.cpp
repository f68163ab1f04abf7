// The twelve piece models and their two marble textures.
#include "datagen.h"
#include "models_geom.h"
#include "models_pieces.h"
#include "noise.h"
#include "tga_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {

namespace {

struct Stone {
    float base[3];  // the ground colour
    float vein[3];  // colour of the veins
    float grain;    // strength of the fine mottling, in colour units
    uint32_t seed;
};

// Seamless marble: veins are the zero lines of a sine over a diagonal ramp, bent by tiling
// fractal noise. Every frequency is a whole number per tile, so the picture repeats without
// a visible edge in both directions (the models' texture coordinates run past 0 .. 1).
Image marble(const Stone& s, int size) {
    Image img(size, size, 3);
    const float tau = 6.2831853f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = float(x) / float(size), fy = float(y) / float(size);
            const float turb = fbm(fx * 4.0f, fy * 4.0f, s.seed, 5, 4);
            const float phase = tau * (fx * 2.0f + fy * 1.0f) + 7.0f * turb;
            const float band = std::fabs(std::sin(phase));
            const float vein = std::pow(1.0f - band, 5.0f);
            const float haze = fbm(fx * 8.0f, fy * 8.0f, s.seed + 77u, 3, 8);
            const float grain = fbm(fx * 32.0f, fy * 32.0f, s.seed + 191u, 2, 32) - 0.5f;
            const float k = std::min(1.0f, 0.85f * vein + 0.25f * std::max(0.0f, haze - 0.5f));
            uint8_t* px = img.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const float v = s.base[c] + (s.vein[c] - s.base[c]) * k + s.grain * grain;
                px[c] = uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
            }
        }
    }
    return img;
}

Material material(const char* name, const char* texture) {
    Material m;
    m.name = name;
    for (int c = 0; c < 3; ++c) {
        m.diffuse[c] = 1.0f;  // white, so the texture shows as it is
        // No emission: the game leaves the last model's emission set for what it draws next.
        m.emission[c] = 0.0f;
    }
    m.texture = texture;
    return m;
}

}  // namespace

bool writeModels(const std::string& dataDir) {
    if (!makeDirs(dataDir)) return false;
    bool ok = true;

    // Ivory with soft grey-brown veins, and near-black brown with warm veins: both stand
    // apart from the white and dark grey squares. The white one is written run-length
    // encoded and the black one uncompressed, so models use both kinds of file.
    const Stone ivory{{238, 226, 196}, {160, 146, 128}, 14.0f, 1234u};
    const Stone ebony{{46, 33, 27}, {112, 84, 66}, 9.0f, 4321u};
    ok = writeTga(dataDir + "/marble-white.tga", marble(ivory, 256), true) && ok;
    ok = writeTga(dataDir + "/marble-black.tga", marble(ebony, 256), false) && ok;

    struct Piece {
        const char* file;
        const char* title;
    };
    const Piece pieces[6] = {{"bauer", "pawn"},     {"springer", "knight"}, {"turm", "rook"},
                             {"laeufer", "bishop"}, {"dame", "queen"},      {"koenig", "king"}};
    for (int colour = 0; colour < 2; ++colour) {
        // White's knights face -x and Black's +x: on the board -x points along the ring
        // towards growing columns, where Black's army stands.
        const int facing = colour == 0 ? -1 : 1;
        for (int k = 0; k < 6; ++k) {
            Model m;
            m.title = std::string(colour == 0 ? "white " : "black ") + pieces[k].title;
            std::vector<Mesh> parts;
            switch (k) {
                case 0:
                    parts = buildPawn();
                    break;
                case 1:
                    parts = buildKnight(facing);
                    break;
                case 2:
                    parts = buildRook();
                    break;
                case 3:
                    parts = buildBishop(facing);
                    break;
                case 4:
                    parts = buildQueen();
                    break;
                default:
                    parts = buildKing();
                    break;
            }
            // One mesh per piece: the game binds the texture and sets the material again
            // for every mesh, and the software renderer pays for each such change about
            // as much as for a hundred triangles. The parts keep their own vertices, so
            // their normals are the same as in separate meshes.
            Mesh whole;
            whole.name = pieces[k].title;
            for (const Mesh& part : parts) whole.append(part);
            m.meshes = {whole};
            m.materialOf = {0};
            m.materials.push_back(colour == 0 ? material("ivory", "marble-white.tga")
                                              : material("ebony", "marble-black.tga"));
            const std::string path =
                dataDir + "/" + pieces[k].file + (colour == 0 ? "-white.txt" : "-black.txt");
            ok = writeModelFile(path, m, "data/") && ok;
        }
    }
    return ok;
}

}  // namespace datagen
