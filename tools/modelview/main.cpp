// Piece model viewer: loads the twelve piece models with the game's own loader, draws the
// white and the black set in two rows on a checker floor, and saves one screenshot per view.
// Usage: modelview [OUTPUT_PREFIX] [game]
//   writes OUTPUT_PREFIX-front.png, -side.png, -above.png, -back.png, -close.png
//   (default prefix "modelview"); "game" also draws the pieces at the board's scale.
#include "mlkLoad.h"

#include <GL/glu.h>
#include <GL/glut.h>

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

void display() {
    bool ok = true;
    for (const View& v : VIEWS) {
        drawScene(v);
        glFinish();
        ok = save(prefix + "-" + v.name) && ok;
        std::printf("%s-%s.png\n", prefix.c_str(), v.name);
    }
    std::exit(ok ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1) prefix = argv[1];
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
