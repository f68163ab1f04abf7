// The application icon: the game's ring with a few pieces on it, rendered from the game's
// own models without a display, as quorvel-SIZE.png for each size the desktops ask for and
// as quorvel.ico for the Windows program.
// Usage: icon OUTPUT_DIR   (run where data/ is: the build directory)
#include <cstdio>
#include <string>
#include <vector>

#include "IconFiles.h"
#include "IconRender.h"
#include "IconScene.h"

using namespace icon;

namespace {

const int SIZES[] = {16, 32, 48, 64, 128, 256};

// The white king between a white knight and the black queen on the far side of the ring, two
// squares before the eye lit green. At 16 pixels the pieces would be a few grey pixels
// above the ring: the smallest icon shows the ring alone, seen from higher up, so that
// its hole stays open.
const std::vector<Placement> PIECES = {
    {"koenig-white.txt", 0, 0, 0, 0.42f},
    {"dame-black.txt", 1, 0, 0, 0.42f},
    {"springer-white.txt", 15, 0, 0, 0.42f},
};
const std::vector<Square> MARKED = {{8, 0}, {8, 7}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon OUTPUT_DIR   (run where data/ is)\n");
        return 2;
    }
    const std::string out = argv[1];
    IconScene full, ring;
    std::string error = buildScene(full, {PIECES, MARKED});
    if (error.empty()) error = buildScene(ring, {{}, MARKED});
    if (!error.empty()) {
        std::fprintf(stderr, "icon: %s\n", error.c_str());
        return 1;
    }
    std::vector<Picture> pictures;
    for (int size : SIZES) {
        const bool small = size < 32;
        const IconScene& scene = small ? ring : full;
        View view;
        // The king's square straight across the ring.
        view.azimuth = -11.25f;
        view.elevation = small ? 50 : 35;
        view.margin = size / 32.0f;
        Picture p;
        p.size = size;
        p.rgba = renderIcon(scene, view, size, size <= 32 ? 16 : size <= 64 ? 8 : 4);
        addShadow(p.rgba, size);
        const std::string path = out + "/quorvel-" + std::to_string(size) + ".png";
        if (!writeFile(path, encodePng(p))) {
            std::fprintf(stderr, "icon: cannot write %s\n", path.c_str());
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    if (!writeFile(out + "/quorvel.ico", encodeIco(pictures))) {
        std::fprintf(stderr, "icon: cannot write %s/quorvel.ico\n", out.c_str());
        return 1;
    }
    return 0;
}
