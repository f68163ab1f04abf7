// Piece model viewer: loads the twelve piece models with the game's own loader, draws the
// white and the black set in two rows on a checker floor, and saves one screenshot per view.
// Usage: modelview [OUTPUT_PREFIX | --bench]
//   writes OUTPUT_PREFIX-front.png, -side.png, -above.png, -back.png, -close.png, -knights.png,
//   -muzzle.png, and -board.png / -board-low.png with the pieces on the ring at the game's
//   scale (default prefix "modelview"). --bench instead prints the time of a board frame.
#include "mlkLoad.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int WIDTH = 1280, HEIGHT = 720;
const char* const NAMES[6] = {"bauer", "springer", "turm", "laeufer", "dame", "koenig"};
unsigned int lists[2][6];
std::string prefix = "modelview";
bool bench = false;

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

void drawScene(const View& v) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, double(WIDTH) / HEIGHT, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float az = v.azimuth * float(M_PI) / 180, el = v.elevation * float(M_PI) / 180;
    gluLookAt(v.targetX + v.distance * std::cos(el) * std::sin(az),
              v.targetY + v.distance * std::sin(el), v.distance * std::cos(el) * std::cos(az),
              v.targetX, v.targetY, 0, 0, 1, 0);
    // A light from the upper front (left), fixed in the scene.
    const GLfloat pos[4] = {-0.4f, 1.0f, 0.8f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);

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

// The pieces in their starting squares on the ring, placed and scaled as the game view
// does (scale 0.2, the model's +y turned onto the surface normal), seen from the game's
// camera at azimuth tRotX and polar angle tRotY.
void drawBoard(float tRotX, float tRotY, float distance) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, double(WIDTH) / HEIGHT, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float f = distance * 0.5f, X = tRotX * float(M_PI) / 180, Y = tRotY * float(M_PI) / 180;
    gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0, 0,
              0, 0, 1, 0);
    const GLfloat pos[4] = {-0.4f, 1.0f, 0.8f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glClearColor(0.35f, 0.45f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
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
    // Starting block of each army: rows 2..5, columns 2..5 (+8 for Black).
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
                glCallList(lists[colour][layout[row][col]]);
                glPopMatrix();
            }
        }
    }
    glPopMatrix();
}

bool save(const std::string& name) {
    std::vector<unsigned char> px(size_t(WIDTH) * HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    const std::string ppm = name + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    for (int y = HEIGHT - 1; y >= 0; --y) std::fwrite(&px[size_t(y) * WIDTH * 3], 1, WIDTH * 3, f);
    std::fclose(f);
    const std::string cmd = "convert '" + ppm + "' '" + name + ".png' && rm -f '" + ppm + "'";
    return std::system(cmd.c_str()) == 0;
}

// Times the board scene with all 32 pieces, as a frame of the game would draw them.
void runBench() {
    const int frames = 60;
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const int t0 = glutGet(GLUT_ELAPSED_TIME);
        drawBoard(float(i * 6), 115, 7.5f);
        glFinish();
        ms.push_back(glutGet(GLUT_ELAPSED_TIME) - t0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("board frame: median %.1f ms, min %.1f ms, max %.1f ms over %d frames\n",
                ms[ms.size() / 2], ms.front(), ms.back(), frames);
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
        ok = save(prefix + "-" + v.name) && ok;
        std::printf("%s-%s.png\n", prefix.c_str(), v.name);
    }
    // The game's start camera, and a lower one from the side.
    const struct {
        const char* name;
        float rotX, rotY, distance;
    } boards[] = {{"board", 0, 115, 7.5f}, {"board-low", 60, 150, 5.5f}};
    for (const auto& b : boards) {
        drawBoard(b.rotX, b.rotY, b.distance);
        glFinish();
        ok = save(prefix + "-" + b.name) && ok;
        std::printf("%s-%s.png\n", prefix.c_str(), b.name);
    }
    std::exit(ok ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--bench")
        bench = true;
    else if (argc > 1)
        prefix = argv[1];
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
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
