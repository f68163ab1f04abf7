// The skybox pictures of the four worlds as the game reads them: every face decodes, is
// large enough, and meets its four neighbours along the edges of the box the worlds draw;
// the living room's fire burns where its smoke rises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tgaload.h"

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A face as the worlds draw it, before their scale of 20: the corners at texture coordinates
// (0, 0), (1, 0) and (0, 1), and the plane it lies on.
struct Face {
    const char* name;
    Vec st00, st10, st01;
    int axis;
    double side;
};

const Face FACES[6] = {
    {"top", {1.01, 1, 1.01}, {1.01, 1, -1.01}, {-1.01, 1, 1.01}, 1, 1},
    {"bottom", {-1.01, -1, 1.01}, {-1.01, -1, -1.01}, {1.01, -1, 1.01}, 1, -1},
    {"z = -1", {-1.01, 1.01, -1}, {1.01, 1.01, -1}, {-1.01, -1.01, -1}, 2, -1},
    {"x = -1", {-1, 1.01, 1.01}, {-1, 1.01, -1.01}, {-1, -1.01, 1.01}, 0, -1},
    {"x = +1", {1, 1.01, -1.01}, {1, 1.01, 1.01}, {1, -1.01, -1.01}, 0, 1},
    {"z = +1", {1.01, 1.01, 1}, {-1.01, 1.01, 1}, {1.01, -1.01, 1}, 2, 1},
};

// The file each world loads onto the faces above: top (skyMap), bottom (seaMap), z = -1
// (skyFrontMap), x = -1 (skyRightMap), x = +1 (skyLeftMap), z = +1 (skyBackMap).
struct World {
    const char* name;
    const char* files[6];
};

const World WORLDS[4] = {
    {"Somewhere in the Alps",
     {"data/worlds/default/sky-sky.tga", "data/worlds/default/sky-sea.tga",
      "data/worlds/default/sky-front.tga", "data/worlds/default/sky-right.tga",
      "data/worlds/default/sky-left.tga", "data/worlds/default/sky-back.tga"}},
    {"The Team",
     {"data/worlds/team/sky-sky.tga", "data/worlds/team/sky-sea.tga",
      "data/worlds/team/sky-front.tga", "data/worlds/team/sky-left.tga",
      "data/worlds/team/sky-right.tga", "data/worlds/team/sky-back.tga"}},
    {"The Dark Valey",
     {"data/worlds/valley/Top01.tga", "data/worlds/valley/Bottom01.tga",
      "data/worlds/valley/Front01.tga", "data/worlds/valley/Right01.tga",
      "data/worlds/valley/Left01.tga", "data/worlds/valley/Back01.tga"}},
    {"Living Room",
     {"data/worlds/livingRoom/sky-sky.tga", "data/worlds/livingRoom/sky-sea.tga",
      "data/worlds/livingRoom/sky-front.tga", "data/worlds/livingRoom/sky-left.tga",
      "data/worlds/livingRoom/sky-right.tga", "data/worlds/livingRoom/sky-back.tga"}},
};

// A decoded picture in the loader's row order: row j is uploaded at t = (j + 0.5) / height.
struct Picture {
    int width = 0, height = 0, imageType = 0, depth = 0;
    std::vector<unsigned char> rgb;
    std::string error;

    double at(int i, int j, int c) const {
        i = ((i % width) + width) % width;  // the textures keep GL's default wrap, repeat
        j = ((j % height) + height) % height;
        return rgb[(size_t(j) * width + i) * 3 + c];
    }
    // Linear filtering, as the textures are magnified in the game.
    double sample(double s, double t, int c) const {
        const double x = s * width - 0.5, y = t * height - 0.5;
        const int i = int(std::floor(x)), j = int(std::floor(y));
        const double fx = x - i, fy = y - j;
        return (at(i, j, c) * (1 - fx) + at(i + 1, j, c) * fx) * (1 - fy) +
               (at(i, j + 1, c) * (1 - fx) + at(i + 1, j + 1, c) * fx) * fy;
    }
    double luminance(double s, double t) const {
        return 0.3 * sample(s, t, 0) + 0.59 * sample(s, t, 1) + 0.11 * sample(s, t, 2);
    }
    // Mean absolute deviation from the mean colour: how much the picture varies at all.
    double contrast() const {
        double mean[3] = {0, 0, 0}, dev = 0;
        const size_t n = size_t(width) * height;
        for (size_t k = 0; k < n; ++k)
            for (int c = 0; c < 3; ++c) mean[c] += rgb[k * 3 + c];
        for (double& m : mean) m /= double(n);
        for (size_t k = 0; k < n; ++k)
            for (int c = 0; c < 3; ++c) dev += std::fabs(rgb[k * 3 + c] - mean[c]);
        return dev / double(n * 3);
    }
};

Picture decode(const char* path) {
    Picture picture;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        picture.error = "cannot open";
        return picture;
    }
    image_t image{};
    const char* error = tgaDecode(file, &image, 0);
    std::fclose(file);
    if (error != nullptr) {
        picture.error = error;
        return picture;
    }
    picture.width = image.info.width;
    picture.height = image.info.height;
    picture.imageType = image.info.image_type;
    picture.depth = image.info.pixel_depth;
    if (image.info.components == 3)
        picture.rgb.assign(image.data, image.data + size_t(image.info.bytes));
    else
        picture.error = "not 24-bit";
    tgaFree(&image);
    return picture;
}

// Texture coordinates at which a face shows the box point p (p on the face's plane).
void textureCoords(const Face& face, Vec p, double& s, double& t) {
    const Vec alongS = face.st10 - face.st00, alongT = face.st01 - face.st00;
    s = dot(p - face.st00, alongS) / dot(alongS, alongS);
    t = dot(p - face.st00, alongT) / dot(alongT, alongT);
}

class Skybox : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int w = 0; w < 4; ++w)
            for (int f = 0; f < 6; ++f) pictures[w][f] = decode(WORLDS[w].files[f]);
    }
    static Picture pictures[4][6];
};
Picture Skybox::pictures[4][6];

TEST_F(Skybox, EveryFaceDecodesAsLargeTrueColourPicture) {
    bool runLength = false, uncompressed = false;
    for (int w = 0; w < 4; ++w) {
        for (int f = 0; f < 6; ++f) {
            const Picture& p = pictures[w][f];
            SCOPED_TRACE(WORLDS[w].files[f]);
            ASSERT_EQ(p.error, "");
            EXPECT_EQ(p.depth, 24);
            EXPECT_GE(p.width, 512);
            EXPECT_GE(p.height, 512);
            runLength = runLength || p.imageType == 10;
            uncompressed = uncompressed || p.imageType == 2;
        }
    }
    // Both ways of storing true colour reach the game's decoder with real pictures.
    EXPECT_TRUE(runLength);
    EXPECT_TRUE(uncompressed);
}

// Along each of the twelve edges of the box, the two faces that meet there show the same
// colours. A face stored upside down, mirrored or on the wrong side of the box breaks this.
TEST_F(Skybox, NeighbouringFacesAgreeAlongTheirSharedEdge) {
    const int samples = 400;
    for (int w = 0; w < 4; ++w) {
        for (int a = 0; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b) {
                const Face &fa = FACES[a], &fb = FACES[b];
                if (fa.axis == fb.axis) continue;  // opposite faces share no edge
                const Picture &pa = pictures[w][a], &pb = pictures[w][b];
                ASSERT_FALSE(pa.rgb.empty() || pb.rgb.empty()) << WORLDS[w].name;
                const int along = 3 - fa.axis - fb.axis;
                double diff = 0;
                for (int k = 0; k < samples; ++k) {
                    double v[3];
                    v[fa.axis] = fa.side;
                    v[fb.axis] = fb.side;
                    v[along] = -0.995 + 1.99 * (k + 0.5) / samples;
                    const Vec p = {v[0], v[1], v[2]};
                    double sa, ta, sb, tb;
                    textureCoords(fa, p, sa, ta);
                    textureCoords(fb, p, sb, tb);
                    for (int c = 0; c < 3; ++c)
                        diff += std::fabs(pa.sample(sa, ta, c) - pb.sample(sb, tb, c));
                }
                diff /= samples * 3;
                const double contrast = 0.5 * (pa.contrast() + pb.contrast());
                EXPECT_LT(diff, 0.1 * contrast)
                    << WORLDS[w].name << ": " << WORLDS[w].files[a] << " (" << fa.name << ") and "
                    << WORLDS[w].files[b] << " (" << fb.name << "), contrast " << contrast;
            }
        }
    }
}

// The living room's smoke starts at board point (0, -5, -19), just in front of the wall at
// z = -20 that shows sky-front.tga: there the fireplace must glow, under its dark opening.
TEST_F(Skybox, LivingRoomFireBurnsWhereTheSmokeRises) {
    const Picture& front = pictures[3][2];
    ASSERT_FALSE(front.rgb.empty());
    double s0, t0;
    textureCoords(FACES[2], {0.0, -5.0 / 20.0, -1.0}, s0, t0);

    // The warmest patch of the wall (red over blue, averaged over a few pixels).
    double best = -1e9, bestS = 0, bestT = 0;
    const int grid = 128;
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
            const double s = (i + 0.5) / grid, t = (j + 0.5) / grid;
            double warmth = 0;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    const double ss = s + di * 0.004, tt = t + dj * 0.004;
                    warmth += front.sample(ss, tt, 0) - front.sample(ss, tt, 2);
                }
            if (warmth > best) best = warmth, bestS = s, bestT = t;
        }
    }
    EXPECT_NEAR(bestS, s0, 0.06);
    EXPECT_NEAR(bestT, t0, 0.04);

    // Above the fire the firebox is dark compared with the wall as a whole.
    double opening = 0, wall = 0;
    for (int k = 0; k < 16; ++k) {
        opening += front.luminance(s0 - 0.03 + 0.06 * k / 15.0, t0 - 0.07);
        for (int m = 0; m < 16; ++m) wall += front.luminance((k + 0.5) / 16, (m + 0.5) / 16);
    }
    EXPECT_LT(opening / 16, 0.5 * wall / 256);
}

}  // namespace
