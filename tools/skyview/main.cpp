// Skybox viewer: loads the six faces of each world with the game's texture loader, draws the
// box as the worlds do (scale 20, back faces culled) around a plain ring where the board
// stands, and saves one screenshot per camera direction.
// Usage: skyview [OUTPUT_DIR]   writes OUTPUT_DIR/<world>-az<deg>-pol<deg>.png (default ".")
#include "tgaload.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int WIDTH = 640, HEIGHT = 480;  // the game's window

// Texture files in the order the worlds load them: skyMap, seaMap, skyLeftMap, skyRightMap,
// skyFrontMap, skyBackMap.
struct World {
    const char* name;
    const char* files[6];
};
const World WORLDS[4] = {
    {"default",
     {"data/worlds/default/sky-sky.tga", "data/worlds/default/sky-sea.tga",
      "data/worlds/default/sky-left.tga", "data/worlds/default/sky-right.tga",
      "data/worlds/default/sky-front.tga", "data/worlds/default/sky-back.tga"}},
    {"team",
     {"data/worlds/team/sky-sky.tga", "data/worlds/team/sky-sea.tga",
      "data/worlds/team/sky-right.tga", "data/worlds/team/sky-left.tga",
      "data/worlds/team/sky-front.tga", "data/worlds/team/sky-back.tga"}},
    {"livingRoom",
     {"data/worlds/livingRoom/sky-sky.tga", "data/worlds/livingRoom/sky-sea.tga",
      "data/worlds/livingRoom/sky-right.tga", "data/worlds/livingRoom/sky-left.tga",
      "data/worlds/livingRoom/sky-front.tga", "data/worlds/livingRoom/sky-back.tga"}},
    {"valley",
     {"data/worlds/valley/Top01.tga", "data/worlds/valley/Bottom01.tga",
      "data/worlds/valley/Left01.tga", "data/worlds/valley/Right01.tga",
      "data/worlds/valley/Front01.tga", "data/worlds/valley/Back01.tga"}},
};

// Camera directions as the game view sets them: azimuth and polar angle in degrees
// (115 is the game's default, looking down on the board at about 25 degrees).
struct View {
    int azimuth, polar;
};
const View VIEWS[] = {{0, 115}, {90, 115}, {180, 115}, {270, 115},
                      {45, 90}, {225, 75}, {0, 60},    {30, 170}};

struct Corner {
    float s, t, x, y, z;
};
// The six faces in drawing order: top, bottom, z = -1, x = -1, x = +1, z = +1; each with the
// index of its texture in World::files.
const int FACE_TEXTURE[6] = {0, 1, 4, 3, 2, 5};
const Corner FACES[6][4] = {
    {{1, 1, -1.01f, 1, -1.01f},
     {1, 0, 1.01f, 1, -1.01f},
     {0, 0, 1.01f, 1, 1.01f},
     {0, 1, -1.01f, 1, 1.01f}},
    {{0, 0, -1.01f, -1, 1.01f},
     {0, 1, 1.01f, -1, 1.01f},
     {1, 1, 1.01f, -1, -1.01f},
     {1, 0, -1.01f, -1, -1.01f}},
    {{0, 1, -1.01f, -1.01f, -1},
     {1, 1, 1.01f, -1.01f, -1},
     {1, 0, 1.01f, 1.01f, -1},
     {0, 0, -1.01f, 1.01f, -1}},
    {{1, 0, -1, 1.01f, -1.01f},
     {0, 0, -1, 1.01f, 1.01f},
     {0, 1, -1, -1.01f, 1.01f},
     {1, 1, -1, -1.01f, -1.01f}},
    {{0, 1, 1, -1.01f, -1.01f},
     {1, 1, 1, -1.01f, 1.01f},
     {1, 0, 1, 1.01f, 1.01f},
     {0, 0, 1, 1.01f, -1.01f}},
    {{1, 0, -1.01f, 1.01f, 1},
     {0, 0, 1.01f, 1.01f, 1},
     {0, 1, 1.01f, -1.01f, 1},
     {1, 1, -1.01f, -1.01f, 1}},
};

void drawSkybox(const GLuint textures[6]) {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glPushMatrix();
    glScalef(20, 20, 20);
    for (int f = 0; f < 6; ++f) {
        glBindTexture(GL_TEXTURE_2D, textures[FACE_TEXTURE[f]]);
        glBegin(GL_QUADS);
        for (const Corner& c : FACES[f]) {
            glTexCoord2f(c.s, c.t);
            glVertex3f(c.x, c.y, c.z);
        }
        glEnd();
    }
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

// A plain grey ring where the board stands, so the pictures are judged with the board in view.
void drawRing() {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat position[4] = {-5, 2.5f, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.6f, 0.6f, 0.62f);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    glutSolidTorus(1.0 / 3.0, 1.0, 24, 48);
    glPopMatrix();
    glDisable(GL_LIGHTING);
}

bool save(const std::string& name) {
    std::vector<unsigned char> px(size_t(WIDTH) * HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    const std::string ppm = name + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6 %d %d 255\n", WIDTH, HEIGHT);
    for (int y = HEIGHT - 1; y >= 0; --y) std::fwrite(&px[size_t(y) * WIDTH * 3], 1, WIDTH * 3, f);
    std::fclose(f);
    const std::string cmd = "convert '" + ppm + "' '" + name + ".png' && rm -f '" + ppm + "'";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH | GLUT_DOUBLE);
    glutInitWindowSize(WIDTH, HEIGHT);
    glutCreateWindow("skyview");
    const std::string out = argc > 1 ? argv[1] : ".";

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // as in the game: every face must be wound towards the inside
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, double(WIDTH) / HEIGHT, 0.1, 100);

    bool ok = true;
    for (const World& world : WORLDS) {
        GLuint textures[6];
        for (int i = 0; i < 6; ++i)
            textures[i] = tgaLoadAndBind(const_cast<char*>(world.files[i]), tgaFREE_DATA);
        for (const View& v : VIEWS) {
            const double f = 7.5 * 0.5, x = v.azimuth * 0.017453292519943295,
                         y = v.polar * 0.017453292519943295;
            glClearColor(1, 0, 1, 1);  // magenta shows through any gap in the box
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(f * std::sin(y) * std::sin(x), -f * std::cos(y),
                      f * std::sin(y) * std::cos(x), 0, 0, 0, 0, 1, 0);
            drawSkybox(textures);
            drawRing();
            glFinish();
            char name[256];
            std::snprintf(name, sizeof name, "%s/%s-az%d-pol%d", out.c_str(), world.name, v.azimuth,
                          v.polar);
            if (save(name))
                std::printf("%s.png\n", name);
            else
                ok = false;
        }
    }
    return ok ? 0 : 1;
}
