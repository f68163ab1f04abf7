// Piece model viewer: loads the twelve piece models with the game's own loader, draws the
// white and the black set in two rows on a checker floor, and saves one screenshot per view;
// with --bench it times the board as the game draws it instead; with --shots it draws each
// model alone on the ring as the game would, lit as the game lights it, for --compare to set
// two data sets' pictures side by side.
// Usage: modelview [OUTPUT_PREFIX | --bench [RUNS] | --shots DIR | --compare DIR DIR]
//   writes OUTPUT_PREFIX-front.png, -side.png, -above.png, -back.png, -close.png, -knights.png,
//   -muzzle.png, and with the pieces on the ring at the game's scale and window size
//   -board.png (start camera), -board-low.png, -board-zoom.png and -board-zoom-side.png
//   (closest zoom with one piece selected, drawn 1.5 times larger). Default prefix
//   "modelview". --bench prints the triangles of each model and frames per second of the
//   board with and without the pieces beside an empty frame, over RUNS runs (default 7).
//   --shots DIR writes DIR/MODEL-VIEW.ppm for each of the twelve models and each game view
//   (SHOT_VIEWS) and DIR/ring-VIEW.ppm without a piece. --compare BEFORE AFTER prints, per
//   model and view, the largest difference of a colour value and the PSNR over the box the
//   piece covers in either picture, and writes BEFORE/AFTER side by side, cropped to the
//   box and enlarged, as AFTER/MODEL-VIEW-pair.ppm.
#include "mlkLoad.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <vector>

namespace {

const int WIDTH = 1280, HEIGHT = 720;
const int GAME_WIDTH = 640, GAME_HEIGHT = 480;  // the game's window
const char* const NAMES[6] = {"bauer", "springer", "turm", "laeufer", "dame", "koenig"};
unsigned int lists[2][6];
std::string prefix = "modelview";
bool bench = false;
int benchRuns = 7;
std::string shotsDir;

struct View {
    const char* name;
    float azimuth, elevation, distance;  // degrees, degrees, units
    float targetX, targetY;
};
const View VIEWS[] = {
    {"front", 0, 12, 10.5f, 0, 1.1f},       {"side", 90, 15, 11.0f, 0, 1.1f},
    {"above", 25, 55, 11.0f, 0, 0.6f},      {"back", 180, 20, 10.5f, 0, 1.1f},
    {"close", -30, 18, 5.0f, 1.6f, 1.3f},   {"knights", 0, 10, 5.0f, -2.1f, 1.0f},
    {"muzzle", -75, 12, 4.0f, -2.1f, 1.0f},
};

// The game's camera: azimuth tRotX and polar angle tRotY in degrees, and the distance
// setting (the eye stands at half of it).
struct BoardCamera {
    const char* name;
    float rotX, rotY, distance;
    int picked;  // piece drawn 1.5 times larger, 16 * colour + 4 * row + column; -1 none
};

void setLight() {
    // A light from the upper front (left), fixed in the scene.
    const GLfloat pos[4] = {-0.4f, 1.0f, 0.8f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
}

void drawFloor() {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (int i = -8; i < 8; ++i) {
        for (int k = -4; k < 4; ++k) {
            // The board's own square colours: white and dark grey.
            const float c = ((i + k) & 1) ? 1.0f : 70.0f / 255.0f;
            glColor3f(c, c, c);
            const float x0 = i * 0.7f, z0 = k * 0.7f;
            glVertex3f(x0, 0, z0);
            glVertex3f(x0, 0, z0 + 0.7f);
            glVertex3f(x0 + 0.7f, 0, z0 + 0.7f);
            glVertex3f(x0 + 0.7f, 0, z0);
        }
    }
    glEnd();
}

// Viewport and projection of a frame, with the model-view matrix reset for its camera.
void beginFrame(int width, int height, double fovy) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, double(width) / height, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawScene(const View& v) {
    beginFrame(WIDTH, HEIGHT, 40);
    const float az = v.azimuth * float(M_PI) / 180, el = v.elevation * float(M_PI) / 180;
    gluLookAt(v.targetX + v.distance * std::cos(el) * std::sin(az),
              v.targetY + v.distance * std::sin(el), v.distance * std::cos(el) * std::cos(az),
              v.targetX, v.targetY, 0, 0, 1, 0);
    setLight();
    glClearColor(0.35f, 0.45f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawFloor();
    for (int colour = 0; colour < 2; ++colour) {
        for (int k = 0; k < 6; ++k) {
            glPushMatrix();
            glTranslatef((k - 2.5f) * 1.4f, 0, colour == 0 ? 1.05f : -1.05f);
            glCallList(lists[colour][k]);
            glPopMatrix();
        }
    }
}

// The 128 squares of the ring in the board's own frame (ring around the z axis).
void drawRing() {
    const float R = 1.0f, r = R / 3.0f;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int k = 0; k < 16; ++k) {
        for (int l = 0; l < 8; ++l) {
            const int x = (k + 12) % 16, y = (10 - l) % 8;
            const float c = ((x + y) & 1) ? 1.0f : 70.0f / 255.0f;
            glColor3f(c, c, c);
            const float p0 = k * float(M_PI) / 8, p1 = p0 + float(M_PI) / 8;
            const float ta = l * float(M_PI) / 4, tb = ta + float(M_PI) / 4;
            const float corners[4][2] = {{p0, ta}, {p1, ta}, {p1, tb}, {p0, tb}};
            for (const auto& cn : corners) {
                const float ph = cn[0], th = cn[1];
                glNormal3f(std::cos(ph) * std::cos(th), std::sin(ph) * std::cos(th), std::sin(th));
                glVertex3f(std::cos(ph) * (R + r * std::cos(th)),
                           std::sin(ph) * (R + r * std::cos(th)), r * std::sin(th));
            }
        }
    }
    glEnd();
}

// Both armies in their starting blocks (rows 2..5, columns 2..5, +8 for Black), placed and
// scaled as the game view does: scale 0.2, the model's +y turned onto the surface normal.
void drawPieces(int picked) {
    const float R = 1.0f;
    const int layout[4][4] = {{0, 2, 1, 0}, {0, 3, 4, 0}, {0, 3, 5, 0}, {0, 1, 2, 0}};
    for (int colour = 0; colour < 2; ++colour) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const float fx = float(8 * colour + 2 + col), fy = float(2 + row);
                glPushMatrix();
                glRotatef(fx * 22.5f + 11.25f, 0, 0, 1);
                const float d = 3.3f, a = 0.392699f + (fy - 1) * 0.785398f;
                glTranslatef(0, std::sin(a) * (R / d) + R, std::cos(a) * (R / d));
                glRotatef(90 - 22.5f - (fy - 1) * 45, 1, 0, 0);
                glScalef(0.2f, 0.2f, 0.2f);
                if (16 * colour + 4 * row + col == picked) glScalef(1.5f, 1.5f, 1.5f);
                glCallList(lists[colour][layout[row][col]]);
                glPopMatrix();
            }
        }
    }
}

// One frame of the board in the game's window and projection, seen from the game's camera.
void drawBoard(const BoardCamera& c, bool pieces) {
    beginFrame(GAME_WIDTH, GAME_HEIGHT, 60);
    const float f = c.distance * 0.5f, X = c.rotX * float(M_PI) / 180;
    const float Y = c.rotY * float(M_PI) / 180;
    gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0, 0,
              0, 0, 1, 0);
    setLight();
    glClearColor(0.35f, 0.45f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    drawRing();
    if (pieces) drawPieces(c.picked);
    glPopMatrix();
}

// ---------------------------------------------------------------- one piece, as the game

// A view of one piece on the ring from the game's camera: the piece stands on square
// (column, row) and the camera looks at it from `turn` degrees around the ring's axis
// (0: the piece faces the camera), at polar angle `rotY` and distance setting `distance`.
struct ShotView {
    const char* name;
    float distance, turn, rotY;
    float column, row;
    bool picked;
};
// From the start view to the closest zoom. At the game's polar angle of 115 degrees a piece
// in row 3 is seen nearly along its axis (from above), one in row 4 at about 40 degrees from
// it, one in row 5 from the side; "low" looks from under the ring's plane at row 2, "turn60"
// from 60 degrees round the ring; "edge" at the ring's outline, where the feet of rows 2 and
// 3, which stand a little above the flat squares, are seen from the side and from below.
// "picked": selected, drawn 1.5 times larger.
const ShotView SHOT_VIEWS[] = {
    {"d75", 7.5f, 0, 115, 3, 4, false},
    {"d75-side", 7.5f, 0, 115, 3, 5, false},
    {"d65", 6.5f, 0, 115, 3, 4, false},
    {"d55", 5.5f, 0, 115, 3, 4, false},
    {"d55-side", 5.5f, 0, 115, 3, 5, false},
    {"d55-top", 5.5f, 0, 115, 3, 3, false},
    {"d55-turn60", 5.5f, 60, 115, 3, 4, false},
    {"d55-low", 5.5f, 0, 60, 3, 2, false},
    {"d55-picked", 5.5f, 0, 115, 3, 4, true},
    {"d55-picked-side", 5.5f, 0, 115, 3, 5, true},
    {"d55-picked-top", 5.5f, 0, 115, 3, 3, true},
    {"d55-edge", 5.5f, 88, 115, 3, 3, false},
    {"d55-picked-edge", 5.5f, 95, 100, 3, 2, true},
};

// The lights of the skybox worlds with two lamps (the Team, the Valley, the living room):
// the least ambient light of the game and the strongest shading, placed in eye coordinates
// as the worlds place them, with the material the pieces are drawn with.
void gameLights() {
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1}, source[4] = {0.7f, 0.7f, 0.7f, 1};
    const GLfloat pos1[4] = {-5, 2.5f, 1, 1}, pos2[4] = {1, 4, 10.5f, 1};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat none[4] = {0, 0, 0, 1};
    for (GLenum l : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(l, GL_AMBIENT, none);
        glLightfv(l, GL_DIFFUSE, source);
        glEnable(l);
    }
    glLightfv(GL_LIGHT0, GL_POSITION, pos1);
    glLightfv(GL_LIGHT1, GL_POSITION, pos2);
    glPopMatrix();
}

// plain: the lit colour alone, without the marble, whose texels (sampled without mipmaps)
// change with the slightest move of a texture coordinate: the shape and the shading.
void drawShot(const ShotView& v, int colour, int model, bool plain) {
    beginFrame(GAME_WIDTH, GAME_HEIGHT, 60);
    // The piece's column stands at this angle around the ring; the camera faces it from
    // there, turned on by `turn`.
    const float at = v.column * 22.5f + 11.25f;
    const float f = v.distance * 0.5f, X = (v.turn - at) * float(M_PI) / 180;
    const float Y = v.rotY * float(M_PI) / 180;
    gameLights();
    gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0, 0,
              0, 0, 1, 0);
    glClearColor(0.35f, 0.45f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    glEnable(GL_COLOR_MATERIAL);
    drawRing();
    glDisable(GL_COLOR_MATERIAL);
    // Colour material has left its colour in the material; the pieces see the default one.
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    if (model >= 0) {
        const float R = 1.0f, d = 3.3f, a = 0.392699f + (v.row - 1) * 0.785398f;
        glRotatef(at, 0, 0, 1);
        glTranslatef(0, std::sin(a) * (R / d) + R, std::cos(a) * (R / d));
        glRotatef(90 - 22.5f - (v.row - 1) * 45, 1, 0, 0);
        glScalef(0.2f, 0.2f, 0.2f);
        if (v.picked) glScalef(1.5f, 1.5f, 1.5f);
        if (plain) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_EXT);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_EXT, GL_PRIMARY_COLOR_EXT);
        }
        glCallList(lists[colour][model]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glPopMatrix();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool writePpm(const std::string& path, const Picture& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
    const bool ok = std::fwrite(p.rgb.data(), 1, p.rgb.size(), f) == p.rgb.size();
    return std::fclose(f) == 0 && ok;
}

bool readPpm(const std::string& path, Picture& p) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxval = 0;
    const bool header = std::fscanf(f, "P6 %d %d %d", &p.width, &p.height, &maxval) == 3 &&
                        std::fgetc(f) != EOF && maxval == 255 && p.width > 0 && p.height > 0 &&
                        p.width <= 8192 && p.height <= 8192;
    if (header) p.rgb.resize(size_t(p.width) * p.height * 3);
    const bool ok = header && std::fread(p.rgb.data(), 1, p.rgb.size(), f) == p.rgb.size();
    std::fclose(f);
    return ok;
}

Picture grab(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(size_t(width) * height * 3);
    std::vector<unsigned char> rows(p.rgb.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[size_t(height - 1 - y) * width * 3], size_t(width) * 3,
                    &p.rgb[size_t(y) * width * 3]);
    return p;
}

std::string modelName(int colour, int model) {
    return std::string(NAMES[model]) + (colour == 0 ? "-white" : "-black");
}

bool writeShots(const std::string& dir) {
    bool ok = true;
    for (const ShotView& v : SHOT_VIEWS) {
        drawShot(v, 0, -1, false);
        ok = writePpm(dir + "/ring-" + v.name + ".ppm", grab(GAME_WIDTH, GAME_HEIGHT)) && ok;
        for (int colour = 0; colour < 2; ++colour) {
            for (int k = 0; k < 6; ++k) {
                for (bool plain : {false, true}) {
                    drawShot(v, colour, k, plain);
                    const std::string name = modelName(colour, k) + "-" + v.name;
                    ok = writePpm(dir + "/" + name + (plain ? "-plain" : "") + ".ppm",
                                  grab(GAME_WIDTH, GAME_HEIGHT)) &&
                         ok;
                }
            }
        }
    }
    return ok;
}

struct Difference {
    std::string box, psnr;
    int largest = 0;
};

// One picture of both data sets: the box of the pixels the piece changes in either (against
// the ring alone), and within it the largest difference of a colour value and the PSNR; both
// boxes side by side, each pixel drawn 4 x 4, as AFTER/NAME-SUFFIX-pair.ppm.
bool compareOne(const std::string& before, const std::string& after, const std::string& name,
                const std::string& suffix, const Picture& ring, Difference& out) {
    Picture a, b;
    if (!readPpm(before + "/" + name + suffix + ".ppm", a) ||
        !readPpm(after + "/" + name + suffix + ".ppm", b) || a.width != ring.width ||
        b.width != ring.width || a.height != ring.height || b.height != ring.height) {
        std::fprintf(stderr, "modelview: pictures of %s%s missing or of other sizes\n",
                     name.c_str(), suffix.c_str());
        return false;
    }
    int x0 = ring.width, y0 = ring.height, x1 = -1, y1 = -1;
    for (int y = 0; y < ring.height; ++y) {
        for (int x = 0; x < ring.width; ++x) {
            if (std::equal(a.at(x, y), a.at(x, y) + 3, ring.at(x, y)) &&
                std::equal(b.at(x, y), b.at(x, y) + 3, ring.at(x, y)))
                continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return true;
    double squares = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int d = int(a.at(x, y)[c]) - int(b.at(x, y)[c]);
                out.largest = std::max(out.largest, std::abs(d));
                squares += double(d) * d;
            }
        }
    }
    const double mse = squares / (double(x1 - x0 + 1) * (y1 - y0 + 1) * 3);
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", x1 - x0 + 1, y1 - y0 + 1);
    out.box = text;
    if (mse > 0)
        std::snprintf(text, sizeof text, "%.1f", 10 * std::log10(255.0 * 255.0 / mse));
    else
        std::snprintf(text, sizeof text, "same");
    out.psnr = text;
    const int zoom = 4, bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    Picture pair;
    pair.width = (2 * bw + 2) * zoom;
    pair.height = bh * zoom;
    pair.rgb.assign(size_t(pair.width) * pair.height * 3, 255);
    for (int y = 0; y < pair.height; ++y) {
        for (int x = 0; x < pair.width; ++x) {
            const int px = x / zoom, py = y0 + y / zoom;
            const unsigned char* src = px < bw        ? a.at(x0 + px, py)
                                       : px >= bw + 2 ? b.at(x0 + px - bw - 2, py)
                                                      : nullptr;
            if (src) std::copy_n(src, 3, &pair.rgb[(size_t(y) * pair.width + x) * 3]);
        }
    }
    return writePpm(after + "/" + name + suffix + "-pair.ppm", pair);
}

// Per model and view, textured and plain: see compareOne.
int comparePictures(const std::string& before, const std::string& after) {
    std::printf("%-16s %-20s %9s %6s %8s %6s %8s\n", "model", "view", "box", "max", "PSNR dB",
                "plain", "PSNR dB");
    int failures = 0;
    for (const ShotView& v : SHOT_VIEWS) {
        Picture ring;
        if (!readPpm(before + "/ring-" + v.name + ".ppm", ring)) {
            std::fprintf(stderr, "modelview: no ring picture of view %s in %s\n", v.name,
                         before.c_str());
            return 1;
        }
        for (int colour = 0; colour < 2; ++colour) {
            for (int k = 0; k < 6; ++k) {
                const std::string name = modelName(colour, k) + "-" + v.name;
                Difference textured, plain;
                if (!compareOne(before, after, name, "", ring, textured) ||
                    !compareOne(before, after, name, "-plain", ring, plain)) {
                    ++failures;
                    continue;
                }
                if (textured.box.empty()) {
                    std::printf("%-16s %-20s %9s\n", modelName(colour, k).c_str(), v.name,
                                "not seen");
                    continue;
                }
                std::printf("%-16s %-20s %9s %6d %8s %6d %8s\n", modelName(colour, k).c_str(),
                            v.name, textured.box.c_str(), textured.largest, textured.psnr.c_str(),
                            plain.largest, plain.psnr.c_str());
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

bool save(const std::string& name, int width, int height) {
    std::vector<unsigned char> px(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    const std::string ppm = name + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&px[size_t(y) * width * 3], 1, size_t(width) * 3, f);
    std::fclose(f);
    const std::string cmd = "convert '" + ppm + "' '" + name + ".png' && rm -f '" + ppm + "'";
    return std::system(cmd.c_str()) == 0;
}

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Triangles of all 32 pieces on the board, read from the model files.
long boardTriangles() {
    const int perArmy[6] = {8, 2, 2, 2, 1, 1};  // pawns, knights, rooks, bishops, queen, king
    long total = 0;
    for (const char* colour : {"-white.txt", "-black.txt"}) {
        for (int k = 0; k < 6; ++k) {
            std::string file = std::string("data/") + NAMES[k] + colour;
            FILE* f = std::fopen(file.c_str(), "r");
            if (!f) continue;
            mlkObject_t o;
            char dir[] = "data/";
            if (mlkParse(f, dir, &o)) {
                long n = 0;
                for (unsigned m = 0; m < o.NumMeshes; ++m) n += o.Mesh[m].NumIndices;
                std::printf("  %-20s %6ld triangles\n", file.c_str() + 5, n);
                total += n * perArmy[k];
                mlkFreeObject(&o);
            }
            std::fclose(f);
        }
    }
    return total;
}

enum Scene { EMPTY, RING, BOARD, SCENES };
const char* const SCENE_NAMES[SCENES] = {"empty frame (clear, swap)", "ring without pieces",
                                         "ring and 32 pieces"};

// Frames per second of `frames` frames of one scene, each ending with a buffer swap as the
// game's frames do. The camera turns a little every frame, as while the player drags it.
double framesPerSecond(Scene scene, int frames) {
    glFinish();
    const double t0 = now();
    for (int i = 0; i < frames; ++i) {
        if (scene == EMPTY) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const BoardCamera c{"bench", float(i * 360 / frames), 115, 7.5f, -1};
            drawBoard(c, scene == BOARD);
        }
        glutSwapBuffers();
    }
    glFinish();
    return frames / (now() - t0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The machines are shared and noisy, so the scenes take turns within every run and each
// run's figures are compared to that run's empty frame.
void runBench() {
    const int frames = 120;
    std::printf("piece models in data/:\n");
    const long triangles = boardTriangles();
    std::printf("all 32 pieces: %ld triangles\n", triangles);
    std::printf(
        "%d x %d, game camera at distance 7.5, polar angle 115, %d frames per scene, "
        "%d runs\n",
        GAME_WIDTH, GAME_HEIGHT, frames, benchRuns);
    for (int s = 0; s < SCENES; ++s) framesPerSecond(Scene(s), 10);  // warm up
    std::vector<double> fps[SCENES], ratio[SCENES];
    for (int run = 0; run < benchRuns; ++run) {
        double f[SCENES];
        for (int s = 0; s < SCENES; ++s) f[s] = framesPerSecond(Scene(s), frames);
        for (int s = 0; s < SCENES; ++s) {
            fps[s].push_back(f[s]);
            ratio[s].push_back(f[s] / f[EMPTY]);
        }
    }
    std::printf("%-27s %10s %21s %10s %10s\n", "scene", "fps median", "spread (min .. max)",
                "vs empty", "ms/frame");
    for (int s = 0; s < SCENES; ++s) {
        const auto [lo, hi] = std::minmax_element(fps[s].begin(), fps[s].end());
        std::printf("%-27s %10.1f %10.1f .. %8.1f %10.3f %10.3f\n", SCENE_NAMES[s], median(fps[s]),
                    *lo, *hi, median(ratio[s]), 1000.0 / median(fps[s]));
    }
    std::printf("the pieces' own share: %.3f ms per frame\n",
                1000.0 / median(fps[BOARD]) - 1000.0 / median(fps[RING]));
}

void display() {
    if (bench) {
        runBench();
        std::exit(0);
    }
    if (!shotsDir.empty()) std::exit(writeShots(shotsDir) ? 0 : 1);
    bool ok = true;
    for (const View& v : VIEWS) {
        drawScene(v);
        glFinish();
        ok = save(prefix + "-" + v.name, WIDTH, HEIGHT) && ok;
        std::printf("%s-%s.png\n", prefix.c_str(), v.name);
    }
    // The game's start camera; a lower one from the side; and the closest zoom facing each
    // army with a selected piece on top of the tube (Black's king, White's knight).
    const BoardCamera boards[] = {{"board", 0, 115, 7.5f, -1},
                                  {"board-low", 60, 150, 5.5f, -1},
                                  {"board-zoom", 70, 115, 5.5f, 16 + 10},
                                  {"board-zoom-side", 250, 115, 5.5f, 13}};
    for (const auto& b : boards) {
        drawBoard(b, true);
        glFinish();
        ok = save(prefix + "-" + b.name, GAME_WIDTH, GAME_HEIGHT) && ok;
        std::printf("%s-%s.png\n", prefix.c_str(), b.name);
    }
    std::exit(ok ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Comparing pictures needs no window.
    if (argc > 1 && std::string(argv[1]) == "--compare") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: modelview --compare BEFORE_DIR AFTER_DIR\n");
            return 2;
        }
        return comparePictures(argv[2], argv[3]);
    }
    glutInit(&argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--bench") {
        bench = true;
        if (argc > 2) benchRuns = std::max(1, std::atoi(argv[2]));
    } else if (argc > 2 && std::string(argv[1]) == "--shots") {
        shotsDir = argv[2];
    } else if (argc > 1) {
        prefix = argv[1];
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    if (bench || !shotsDir.empty())
        glutInitWindowSize(GAME_WIDTH, GAME_HEIGHT);
    else
        glutInitWindowSize(WIDTH, HEIGHT);
    glutCreateWindow("modelview");

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // as in the game: a face wound the wrong way disappears
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1}, diffuse[4] = {0.85f, 0.85f, 0.85f, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);

    for (int colour = 0; colour < 2; ++colour) {
        for (int k = 0; k < 6; ++k) {
            std::string file =
                std::string("data/") + NAMES[k] + (colour == 0 ? "-white.txt" : "-black.txt");
            mlkLoad(lists[colour][k], &file[0]);
        }
    }
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
