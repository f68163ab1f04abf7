// Piece model viewer: loads the twelve piece models with the game's own loader, draws the
// white and the black set in two rows on a checker floor, and saves one screenshot per view;
// with --bench it times the board as the game draws it instead.
// Usage: modelview [OUTPUT_PREFIX | --bench [RUNS]]
//   writes OUTPUT_PREFIX-front.png, -side.png, -above.png, -back.png, -close.png, -knights.png,
//   -muzzle.png, and with the pieces on the ring at the game's scale and window size
//   -board.png (start camera), -board-low.png, -board-zoom.png and -board-zoom-side.png
//   (closest zoom with one piece selected, drawn 1.5 times larger). Default prefix
//   "modelview". --bench prints the triangles of each model and frames per second of the
//   board with and without the pieces beside an empty frame, over RUNS runs (default 7).
#include "mlkLoad.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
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
    glutInit(&argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--bench") {
        bench = true;
        if (argc > 2) benchRuns = std::max(1, std::atoi(argv[2]));
    } else if (argc > 1) {
        prefix = argv[1];
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    if (bench)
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
