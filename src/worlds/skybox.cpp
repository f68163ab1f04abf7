// The sky box and the lights shared by all worlds.
#include "skybox.h"

#include <cstring>

#include "keptPicture.h"
#include "tgaload.h"

namespace {

// The layout of GL_T2F_V3F, so a face's corners are a vertex array as they stand.
struct Corner {
    GLfloat s, t, x, y, z;
};

// The faces in drawing order, before the scale of 20. Each lies at distance 1 and reaches 1.01
// along the other axes, so neighbours overlap and no seam opens at the edges. All are wound
// counter-clockwise seen from inside, because the game view culls back faces; on the sides
// the upper edge has t = 0, where the texture loader puts a picture's top row.
const Corner FACES[6][4] = {
    {{1, 1, -1.01f, 1, -1.01f},
     {1, 0, 1.01f, 1, -1.01f},
     {0, 0, 1.01f, 1, 1.01f},
     {0, 1, -1.01f, 1, 1.01f}},  // top
    {{0, 0, -1.01f, -1, 1.01f},
     {0, 1, 1.01f, -1, 1.01f},
     {1, 1, 1.01f, -1, -1.01f},
     {1, 0, -1.01f, -1, -1.01f}},  // bottom
    {{0, 1, -1.01f, -1.01f, -1},
     {1, 1, 1.01f, -1.01f, -1},
     {1, 0, 1.01f, 1.01f, -1},
     {0, 0, -1.01f, 1.01f, -1}},  // z = -1
    {{1, 0, -1, 1.01f, -1.01f},
     {0, 0, -1, 1.01f, 1.01f},
     {0, 1, -1, -1.01f, 1.01f},
     {1, 1, -1, -1.01f, -1.01f}},  // x = -1
    {{0, 1, 1, -1.01f, -1.01f},
     {1, 1, 1, -1.01f, 1.01f},
     {1, 0, 1, 1.01f, 1.01f},
     {0, 0, 1, 1.01f, -1.01f}},  // x = +1
    {{1, 0, -1.01f, 1.01f, 1},
     {0, 0, 1.01f, 1.01f, 1},
     {0, 1, 1.01f, -1.01f, 1},
     {1, 1, -1.01f, -1.01f, 1}},  // z = +1
};

const GLuint FIRST_FACE_NAME = 11;
const GLfloat SCALE = 20;

const GLfloat LIGHT_POS1[4] = {-5, 2.5f, 1, 1};
const GLfloat LIGHT_POS2[4] = {1, 4, 10.5f, 1};

GLuint load(const char* file) {
    return tgaLoadAndBind(const_cast<char*>(file), tgaFREE_DATA);
}

// The four walls of the box are always seen about as large as their pictures or larger, so
// their mipmaps are never used, yet sampling with them costs a third of the frame more under
// a software renderer. The top (which also serves as the board's reflection) and the ground
// (seen at grazing angles far off) do shrink, and keep them.
GLuint loadWall(const char* file) {
    const GLuint id = load(file);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return id;
}

void setGrey(GLfloat colour[4], GLfloat level) {
    colour[0] = colour[1] = colour[2] = level;
    colour[3] = 1;
}

void copy4(GLfloat to[4], const GLfloat from[4]) {
    for (int i = 0; i < 4; ++i) to[i] = from[i];
}

// Everything the sky's picture depends on, read from the GL state when the box is drawn: the
// camera, the projection, the window's viewport and the six pictures.
struct SkyKey {
    GLfloat modelview[16], projection[16];
    GLint viewport[4];
    GLuint textures[6];
    // The pictures are modulated by the current colour.
    GLfloat colour[4];
    GLint environment;
};

// The sky drawn first in a frame covers the whole viewport, so a copy of it stands for the
// drawing while the camera and the window rest.
keptPictureCache_t skyCache;
bool skyShown = false;  // the last sky drawn was the kept copy

SkyKey skyKey(const GLuint textures[6]) {
    SkyKey k;
    std::memset(&k, 0, sizeof k);
    glGetFloatv(GL_MODELVIEW_MATRIX, k.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, k.projection);
    glGetIntegerv(GL_VIEWPORT, k.viewport);
    for (int f = 0; f < 6; ++f) k.textures[f] = textures[f];
    glGetFloatv(GL_CURRENT_COLOR, k.colour);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &k.environment);
    return k;
}

void drawFaces(bool select, const GLuint textures[6]) {
    glPushMatrix();
    glScalef(SCALE, SCALE, SCALE);
    // Drawn from the table as a vertex array, not between glBegin and glEnd, because the box
    // is drawn in the selection pass of every click too: there Mesa's software renderers keep
    // each buffer of glBegin/glEnd vertices the pass touched alive for good (the ring's
    // drawing in the game view says how).
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (int f = 0; f < 6; ++f) {
        if (select) glPushName(FIRST_FACE_NAME + f);
        glBindTexture(GL_TEXTURE_2D, textures[f]);
        glInterleavedArrays(GL_T2F_V3F, 0, FACES[f]);
        glDrawArrays(GL_QUADS, 0, 4);
        if (select) glPopName();
    }
    glPopClientAttrib();
    glPopMatrix();
}

// The faces, or the kept copy of the same sky. Either way the last face's picture stays bound,
// as the drawing leaves it.
void drawSky(const GLuint textures[6]) {
    skyShown = false;
    if (!keptPicturesAvailable()) {
        drawFaces(false, textures);
        return;
    }
    const SkyKey key = skyKey(textures);
    if (keptPictureCacheRestore(skyCache, &key, sizeof key)) {
        glBindTexture(GL_TEXTURE_2D, textures[5]);
        skyShown = true;
        return;
    }
    drawFaces(false, textures);
    keptPictureCacheOffer(skyCache, &key, sizeof key);
}

}  // namespace

void skyboxLoad(const SkyboxFiles& files, GLuint& skyMap, GLuint& seaMap, GLuint& skyLeftMap,
                GLuint& skyRightMap, GLuint& skyFrontMap, GLuint& skyBackMap) {
    skyMap = load(files.sky);
    seaMap = load(files.sea);
    skyLeftMap = loadWall(files.left);
    skyRightMap = loadWall(files.right);
    skyFrontMap = loadWall(files.front);
    skyBackMap = loadWall(files.back);
}

void skyboxDraw(unsigned int mode, GLuint skyMap, GLuint seaMap, GLuint skyLeftMap,
                GLuint skyRightMap, GLuint skyFrontMap, GLuint skyBackMap) {
    const GLuint textures[6] = {skyMap, seaMap, skyFrontMap, skyRightMap, skyLeftMap, skyBackMap};
    const bool select = mode == GL_SELECT;
    // The box is the backdrop: drawn first, it needs no depth test, and leaving the depth
    // buffer at its cleared far value changes nothing for what is drawn over it.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (select)
        drawFaces(true, textures);
    else
        drawSky(textures);
    glEnable(GL_LIGHTING);
    if (depthTest) glEnable(GL_DEPTH_TEST);
}

bool skyboxKeptSkyShown() {
    return skyShown;
}

void skyboxLightValues(GLfloat ambient_light[4], GLfloat source_light[4], GLfloat light_pos1[4],
                       GLfloat light_pos2[4], GLfloat ambient, GLfloat source) {
    setGrey(ambient_light, ambient);
    setGrey(source_light, source);
    copy4(light_pos1, LIGHT_POS1);
    copy4(light_pos2, LIGHT_POS2);
}

void skyboxLights(const GLfloat ambient_light[4], const GLfloat source_light[4],
                  const GLfloat light_pos1[4], const GLfloat light_pos2[4], bool secondLight) {
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, source_light);
    glLightfv(GL_LIGHT0, GL_POSITION, light_pos1);
    glEnable(GL_LIGHT0);
    if (secondLight) {
        glLightfv(GL_LIGHT1, GL_DIFFUSE, source_light);
        glLightfv(GL_LIGHT1, GL_POSITION, light_pos2);
        glEnable(GL_LIGHT1);
    }
}
