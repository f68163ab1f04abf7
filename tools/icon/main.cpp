// The application icon: the game's ring with a few pieces on it, rendered from the game's
// own models without a display, as quorvel-SIZE.png for each size the desktops ask for, as
// quorvel.svg for any size above them, as quorvel.ico for the Windows program and as the
// Linux program's window icon; and the same scene in
// the two pictures of the Windows installer, installer-welcome.bmp (the side of its first and last
// page) and installer-header.bmp (the head of the other pages). Usage: icon OUTPUT_DIR   (run where
// data/ is: the build directory)
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "IconFiles.h"
#include "IconRender.h"
#include "IconScene.h"

using namespace icon;

namespace {

// The sizes of the desktops' icons; the Windows icon holds those it uses.
const int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int ICO_SIZES[] = {16, 32, 48, 64, 128, 256};
// Up to this size the icon is the bold ring alone, outlined.
const int SMALL = 32;

// The white king between a white knight and the black queen on the far side of the ring, two
// squares before the eye lit green. At 32 pixels and below the pieces would be thin sticks
// and the squares a grey smudge: the small icons show the ring alone, bold (blocks of 2 x 2
// squares in black and white, outlined), seen from higher up, so that its hole stays open.
const std::vector<Placement> PIECES = {
    {"koenig-white.txt", 0, 0, 0, 0.42f},
    {"dame-black.txt", 1, 0, 0, 0.42f},
    {"springer-white.txt", 15, 0, 0, 0.42f},
};
const std::vector<Square> MARKED = {{8, 0}, {8, 7}};

// The king's square straight across the ring.
View iconView(int size) {
    View view;
    view.azimuth = -11.25f;
    // The smallest ones from higher still: their outline runs round the hole too.
    view.elevation = size < 24 ? 58 : size <= SMALL ? 50 : 35;
    // The small icons keep a pixel free for their outline.
    view.margin = size <= SMALL ? 1 : size / 32.0f;
    return view;
}

// The scene with its shadow over a background that runs from `top` to `bottom`, as RGB.
std::vector<uint8_t> overBackground(const IconScene& scene, int width, int height, float margin,
                                    Vec3 top, Vec3 bottom) {
    View view = iconView(256);
    view.margin = margin;
    std::vector<uint8_t> rgba = renderPicture(scene, view, width, height, 4);
    addShadow(rgba, width, height);
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? float(y) / (height - 1) : 0;
        const Vec3 back = top * (1 - t) + bottom * t;
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            const float a = rgba[i * 4 + 3] / 255.0f;
            const float b[3] = {back.x, back.y, back.z};
            for (int k = 0; k < 3; ++k)
                rgb[i * 3 + k] = uint8_t(std::lround(rgba[i * 4 + k] * a + b[k] * 255 * (1 - a)));
        }
    }
    return rgb;
}

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (writeFile(path, bytes)) return true;
    std::fprintf(stderr, "icon: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon OUTPUT_DIR   (run where data/ is)\n");
        return 2;
    }
    const std::string out = argv[1];
    IconScene full, ring;
    std::string error = buildScene(full, {PIECES, MARKED});
    if (error.empty()) error = buildScene(ring, {{}, MARKED, true});
    if (!error.empty()) {
        std::fprintf(stderr, "icon: %s\n", error.c_str());
        return 1;
    }
    // The outline: the dark squares' black, a touch lighter.
    const Vec3 outline{0.1f, 0.1f, 0.1f};
    std::vector<Picture> pictures, ico;
    for (int size : SIZES) {
        Picture p;
        p.size = size;
        const int samples = size <= 32 ? 16 : size <= 64 ? 8 : 4;
        p.rgba = renderPicture(size <= SMALL ? ring : full, iconView(size), size, size, samples);
        if (size <= SMALL)
            addOutline(p.rgba, size, size, outline);
        else
            addShadow(p.rgba, size, size);
        if (!write(out + "/quorvel-" + std::to_string(size) + ".png", encodePng(p))) return 1;
        for (int s : ICO_SIZES)
            if (s == size) ico.push_back(p);
        pictures.push_back(std::move(p));
    }
    if (!write(out + "/quorvel.ico", encodeIco(ico))) return 1;
    // The scalable icon: the large icons' scene as flat polygons.
    const std::string svg = renderSvg(full, iconView(256), 256);
    if (!write(out + "/quorvel.svg", std::vector<uint8_t>(svg.begin(), svg.end()))) return 1;
    // The window's icon for the task bars and docks of X11 desktops: the small sizes they
    // show (a big one would be scaled down anyway).
    std::vector<Picture> small;
    for (const Picture& p : pictures)
        if (p.size <= 64) small.push_back(p);
    if (!write(out + "/quorvel-window-icon.inc", encodeWindowIcon(small))) return 1;

    // The installer's pages: a slate side panel, and the white head of the pages.
    const Vec3 slateTop{0.13f, 0.17f, 0.22f}, slateBottom{0.27f, 0.34f, 0.42f}, white{1, 1, 1};
    const int welcomeW = 164, welcomeH = 314, headerW = 150, headerH = 57;
    if (!write(out + "/installer-welcome.bmp",
               encodeBmp(welcomeW, welcomeH,
                         overBackground(full, welcomeW, welcomeH, 10, slateTop, slateBottom))) ||
        !write(
            out + "/installer-header.bmp",
            encodeBmp(headerW, headerH, overBackground(full, headerW, headerH, 4, white, white))))
        return 1;
    return 0;
}
