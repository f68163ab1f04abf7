// Drawing one frame of the game: the camera, the world around the board, the ring of
// 16 x 8 squares with its checker texture and the two layers over it, and the pieces.
// The same code serves the selection pass of the picking, with a GL name on every square
// and piece.
#include "glextensions.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "SpielFeld.h"
#include "fatal.h"
#include "keptPicture.h"
#include "mlkLoad.h"
#include "tgaload.h"
#include "worlds.h"

void Display::checkMultiTexturingAbility() {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    char* list = strdup(ext != nullptr ? ext : "");
    for (char* p = list; *p != '\0'; ++p)
        if (*p == ' ') *p = '\n';
    std::printf("\nfound GL extensions\n%s", list);
    std::free(list);
    const char* missing = glMissingExtensionsMessage(ext);
    if (missing != nullptr) fatalExit("%s", missing);
    std::printf("\nThe GL_ARB_multitexture extension will be used.\n");
    std::printf("%s\n", keptPicturesReport());
}

void Display::changeSpheremap(const char* newMap) {
    thirdtexture = tgaLoadAndBind(const_cast<char*>(newMap), tgaGREY_ALPHA);
}

void Display::reshape(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window shrunk to nothing has no aspect ratio; keep the projection finite.
    gluPerspective(60, double(w) / double(h > 0 ? h : 1), 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Display::display() {
    // GLUT also asks for a picture by itself, when the window has been uncovered or mapped
    // again; no step of the game has queued the status lines then, and those on the screen
    // are drawn again.
    if (!stepped) menu_queueShownAgain();
    stepped = false;
    drawFrame();
    glutSwapBuffers();
}

// The piece left out of the scene being drawn (16 x player + id), -1 for none: the scene
// kept while that piece moves, which it is then drawn into.
static int leftOutPiece = -1;

void Display::drawFrame() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A kept picture copied back covers the whole viewport, so where that is the whole
    // window the buffers are cleared only for a frame that is drawn: clearing first would
    // cost a pass over every pixel for nothing. The depth left from earlier frames is never
    // read where the moving piece is drawn into its kept scene, whose depth is copied back
    // under it.
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[0] != 0 || vp[1] != 0 || vp[2] != glutGet(GLUT_WINDOW_WIDTH) ||
        vp[3] != glutGet(GLUT_WINDOW_HEIGHT))
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!restoreKeptScene()) {
        const int moving = movingPiece();
        if (moving >= 0 && restoreKeptBackground(moving)) {
            drawMovingPiece(moving);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (moving < 0) {
                drawEverything(GL_RENDER);
            } else {
                leftOutPiece = moving;
                drawEverything(GL_RENDER);
                leftOutPiece = -1;
                keepBackground();
                drawMovingPiece(moving);
            }
        }
        keepScene();
    }
    if (worldEffectsApart()) drawWorldEffects();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    menu_drawScene();
}

void Display::placeCamera() {
    const GLfloat f = distance * speedFactor;
    const double X = tRotX * DEGREES_TO_RADIANS;
    const double Y = tRotY * DEGREES_TO_RADIANS;
    gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0, 0,
              0, 0, 1, 0);
}

void Display::drawEverything(GLenum mode) {
    glPushMatrix();
    placeCamera();

    glEnable(GL_TEXTURE_2D);
    // A picture that can be kept leaves what moves in the world to drawWorldEffects, over the
    // finished scene; a selection pass has no scene to keep.
    if (mode == GL_RENDER && worldEffectsApart())
        allWorlds->drawScenery(mode);
    else
        allWorlds->draw(mode);

    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    // The ring's own axis becomes the vertical: the board lies flat.
    glRotatef(90, 1, 0, 0);
    drawTorus(16, 8, torusRadius, torusRadius / torusRadiusProportion, mode);
    // A software renderer fills the pixels of what it has been given on its other threads
    // only once it is told to, and it is told at the latest by the swap: handed over here,
    // the sky and the ring are filled in while this thread works out the pieces' triangles.
    if (mode == GL_RENDER) glFlush();
    showPieces(mode);
    glPopMatrix();
    glPopMatrix();
}

// What moves in the world by itself, over the finished scene and its depth, from the camera.
void Display::drawWorldEffects() {
    glPushMatrix();
    placeCamera();
    allWorlds->drawEffects();
    glPopMatrix();
}

// One piece over the kept scene without it, in the state drawEverything gives the pieces:
// every world leaves lighting on after its sky, and the ring restores all it sets.
void Display::drawMovingPiece(int number) {
    glPushMatrix();
    placeCamera();
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    drawPiece(number / ANZ_FIGUREN, number % ANZ_FIGUREN, GL_RENDER);
    glPopMatrix();
    glPopMatrix();
}

void squareOfRingCell(int k, int l, int& x, int& y) {
    x = (k + 12) % MAX_X;
    y = (10 - l) % MAX_Y;
}

GLuint ringCellName(int k, int l) {
    return TORUS_OFFSET + MAX_Y * k + (MAX_Y - l) % MAX_Y;
}

void squareOfRingCellName(GLint name, int& x, int& y) {
    const int n = name - TORUS_OFFSET;
    squareOfRingCell(n / MAX_Y, (MAX_Y - n % MAX_Y) % MAX_Y, x, y);
}

void Display::setCheckTexture() {
    texPixels = static_cast<GLubyte*>(std::malloc(size_t(texWidth) * texHeight * 4));
    if (texPixels == nullptr) return;
    // Marks show green when the selected piece may move now, red otherwise. No selection
    // (-1) counts as White's, as the integer division makes it.
    const bool fahrenerlaubt = lastPiece / 16 == globalFeld->istdran;
    GLubyte* p = texPixels;
    for (int i = 0; i < texHeight; ++i) {
        for (int j = 0; j < texWidth; ++j) {
            int x, y;
            squareOfRingCell(j / resolution, i / resolution, x, y);
            const bool marked = bitfield_valid && bitfield[x][y];
            const bool light = (i + j) % 2 == 1;
            const GLubyte base = light ? 255 : 70;
            const GLubyte lit = light ? 160 : 70;
            if (!marked) {
                p[0] = p[1] = p[2] = base;
            } else if (fahrenerlaubt) {
                p[0] = lit;
                p[1] = 255;
                p[2] = lit;
            } else {
                p[0] = 255;
                p[1] = p[2] = lit;
            }
            p[3] = 255;
            p += 4;
        }
    }
    glBindTexture(GL_TEXTURE_2D, sphMap);
    // The marks change a few times a move, the frames many times a second: the image is
    // handed to the driver (and its mipmaps built) only when it differs from the one the
    // texture object holds.
    static std::vector<GLubyte> uploaded;
    const size_t size = size_t(texWidth) * texHeight * 4;
    if (uploaded.size() == size && std::memcmp(uploaded.data(), texPixels, size) == 0) {
        std::free(texPixels);
        texPixels = nullptr;
        return;
    }
    uploaded.assign(texPixels, texPixels + size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, texWidth, texHeight, GL_RGBA, GL_UNSIGNED_BYTE, texPixels);
    std::free(texPixels);
    texPixels = nullptr;
}

namespace {

// The point of the ring at major angle phi and minor angle theta, and its normal.
struct TorusPoint {
    GLfloat x, y, z;
    GLfloat nx, ny, nz;
};

TorusPoint torusPoint(double phi, double theta, float R, float r) {
    const float cp = float(std::cos(phi)), sp = float(std::sin(phi));
    const float ct = float(std::cos(theta)), st = float(std::sin(theta));
    const float z = r * st;
    return {cp * (R + r * ct), sp * (R + r * ct), z, cp * ct, sp * ct, z / r};
}

// One corner of a square with the three units' texture coordinates (the third is replaced by
// the sphere map).
void torusVertex(const TorusPoint& p, float s0, float t0, float s1, float t1) {
    glNormal3f(p.nx, p.ny, p.nz);
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s0, t0);
    glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s1, t1);
    glMultiTexCoord2fARB(GL_TEXTURE2_ARB, 0, 0);
    glVertex3f(p.x, p.y, p.z);
}

}  // namespace

void Display::drawTorus(int numMajor, int numMinor, float majorRadius, float minorRadius,
                        GLenum mode) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);

    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    setCheckTexture();

    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, secondtexture);

    glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, thirdtexture);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);

    // The squares take their colour from the textures alone: a white surface, so the lights
    // and the world's ambient brighten the checker instead of the default grey dimming it.
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);

    const float twoPi = 6.2831855f;
    const double majorStep = double(twoPi) / numMajor;
    const double minorStep = double(twoPi) / numMinor;
    const double inner = tInnerRotate / 180.0 * M_PI;
    const bool select = mode == GL_SELECT;

    // In the selection pass every square is drawn from a vertex array of its corners, never
    // between glBegin and glEnd. Mesa, on renderers without selection in hardware (llvmpipe
    // among them), draws a selection pass on the processor through a path that takes a
    // reference on the buffer where it collects glBegin/glEnd vertices and never gives it
    // back. That buffer is replaced whenever it fills up, in any pass, and the old one, still
    // referenced, is never freed: each click would keep half a megabyte alive. Vertices from
    // an array in the program's memory are read where they lie and hold no buffer. Only the
    // positions matter for the hits; the render pass is not affected and keeps glBegin.
    if (select) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
    } else {
        glBegin(GL_QUADS);
    }
    for (int k = 0; k < numMajor; ++k) {
        const double phi0 = k * majorStep, phi1 = phi0 + majorStep;
        for (int l = 0; l < numMinor; ++l) {
            const double ta = inner + l * minorStep, tb = ta + minorStep;
            // Counter-clockwise seen from outside the tube: culling hides the inside.
            const TorusPoint corners[4] = {torusPoint(phi0, ta, majorRadius, minorRadius),
                                           torusPoint(phi1, ta, majorRadius, minorRadius),
                                           torusPoint(phi1, tb, majorRadius, minorRadius),
                                           torusPoint(phi0, tb, majorRadius, minorRadius)};
            if (select) {
                // Names cannot change inside a primitive: one primitive per square.
                glPushName(ringCellName(k, l));
                glVertexPointer(3, GL_FLOAT, sizeof(TorusPoint), &corners[0].x);
                glDrawArrays(GL_QUADS, 0, 4);
                glPopName();
            } else {
                // The centre of checker texel (k, l): every square is one flat colour.
                const float s0 = (k + 0.5f) / (numMajor * resolution);
                const float t0 = (l + 0.5f) / (numMinor * resolution);
                torusVertex(corners[0], s0, t0, 0, 0);
                torusVertex(corners[1], s0, t0, 0, 1);
                torusVertex(corners[2], s0, t0, 1, 1);
                torusVertex(corners[3], s0, t0, 1, 0);
            }
        }
    }
    if (select) {
        glPopClientAttrib();
    } else {
        glEnd();
    }

    glPopAttrib();
}

namespace {

bool sameMaterial(const mlkPlain_t& a, const mlkPlain_t& b) {
    return a.texture == b.texture && std::memcmp(a.diffuse, b.diffuse, sizeof a.diffuse) == 0 &&
           std::memcmp(a.emission, b.emission, sizeof a.emission) == 0;
}

}  // namespace

void Display::showPieces(GLenum mode) {
    if (figuren == nullptr) return;
    // Each piece's list sets its material and turns texturing on and off again, which the
    // software renderer pays for as for some fifty triangles. In the picture the pieces of
    // one material (an army's) are drawn in the same order with it set once; the state they
    // leave is the lists'. The selection pass names every piece and keeps the lists.
    bool open = false;
    mlkPlain_t current = {};
    for (int I = 0; I < 2; ++I) {
        for (int J = 0; J < ANZ_FIGUREN; ++J) {
            const SpielFigur& fig = figuren[I][J];
            if (ANZ_FIGUREN * I + J == leftOutPiece || fig.getGeschlagen()) continue;
            mlkPlain_t plain;
            if (mode != GL_RENDER || fig.getModel() == nullptr ||
                !mlkListPlain(*fig.getModel(), &plain)) {
                if (open) mlkEndPlain();
                open = false;
                drawPiece(I, J, mode);
                continue;
            }
            if (open && !sameMaterial(plain, current)) {
                mlkEndPlain();
                open = false;
            }
            if (!open) {
                mlkBeginPlain(plain);
                current = plain;
                open = true;
            }
            glPushMatrix();
            placePiece(I, J, mode);
            glCallList(plain.geometry);
            glPopMatrix();
        }
    }
    if (open) mlkEndPlain();
}

// From the ring's frame to the piece's own, as it is drawn: at its place on the ring, standing
// on the surface, scaled, and enlarged while picked (in the render pass).
void Display::placePiece(int I, int J, GLenum mode) {
    const SpielFigur& fig = figuren[I][J];
    const float R = torusRadius;
    const float fx = fig.fposX, fy = fig.fposY, fh = fig.fposH;
    // To the middle of its column, and of its band around the tube.
    glRotatef(fx * RING_COLUMN_DEGREES + RING_COLUMN_DEGREES / 2, 0, 0, 1);
    // A jumping knight rises with fh.
    const float d = PIECE_STAND_DIVISOR - fh;
    const float a =
        tInnerRotate * (-PI) / 180 + RING_BAND_RADIANS / 2 + (fy - 1) * RING_BAND_RADIANS;
    glTranslatef(0, std::sin(a) * (R / d) + R, std::cos(a) * (R / d));
    // Turns the model's up axis onto the surface normal.
    glRotatef(tInnerRotate + 90 - RING_BAND_DEGREES / 2 - (fy - 1) * RING_BAND_DEGREES, 1, 0, 0);
    // Smaller while the squares face inwards, where there is less room.
    const float s = (tInnerRotate - 180) / 180;
    const float scale = (0.25f * s * s + 0.75f) * 0.2f;
    glScalef(scale, scale, scale);
    if (mode == GL_RENDER && picked[ANZ_FIGUREN * I + J]) glScalef(1.5f, 1.5f, 1.5f);
}

void Display::drawPiece(int I, int J, GLenum mode) {
    const SpielFigur& fig = figuren[I][J];
    if (fig.getGeschlagen()) return;
    glPushMatrix();
    if (mode == GL_SELECT) glPushName(PIECES_OFFSET + ANZ_FIGUREN * I + J);
    placePiece(I, J, mode);
    if (fig.getModel() != nullptr) glCallList(*fig.getModel());
    if (mode == GL_SELECT) glPopName();
    glPopMatrix();
}

namespace {

// The part of the viewport (x, y, width, height) that a box (lowest and highest corner, in the
// coordinates of the modelview matrix `model`) covers, with two pixels to spare each way:
// rasterising rounds, and what lies in the box is not offset from its faces. False where a
// corner lies at or behind the eye: the projection of the box is bounded by its corners' only
// while they all lie in front.
bool boxOnScreen(const GLdouble model[16], const double lowest[3], const double highest[3],
                 GLint rect[4]) {
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const double p[4] = {(corner & 1) ? highest[0] : lowest[0],
                             (corner & 2) ? highest[1] : lowest[1],
                             (corner & 4) ? highest[2] : lowest[2], 1};
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r)
            eye[r] = model[r] * p[0] + model[4 + r] * p[1] + model[8 + r] * p[2] + model[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] +
                      projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
        if (!(clip[3] > 1e-6)) return false;
        const double x = viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2];
        const double y = viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3];
        if (corner == 0 || x < left) left = x;
        if (corner == 0 || x > right) right = x;
        if (corner == 0 || y < bottom) bottom = y;
        if (corner == 0 || y > top) top = y;
    }
    const double x0 = std::max(double(viewport[0]), std::floor(left) - 2);
    const double y0 = std::max(double(viewport[1]), std::floor(bottom) - 2);
    const double x1 = std::min(double(viewport[0] + viewport[2]), std::ceil(right) + 2);
    const double y1 = std::min(double(viewport[1] + viewport[3]), std::ceil(top) + 2);
    rect[0] = GLint(x0);
    rect[1] = GLint(y0);
    rect[2] = x1 > x0 ? GLint(x1 - x0) : 0;
    rect[3] = y1 > y0 ? GLint(y1 - y0) : 0;
    return true;
}

}  // namespace

bool Display::movingPieceOnScreen(int number, GLint rect[4]) {
    const int I = number / ANZ_FIGUREN, J = number % ANZ_FIGUREN;
    const SpielFigur& fig = figuren[I][J];
    vec3_t lowest, highest;
    if (fig.getModel() == nullptr || !mlkListBounds(*fig.getModel(), lowest, highest)) return false;
    // The matrices drawMovingPiece draws the piece with.
    GLdouble model[16];
    glPushMatrix();
    placeCamera();
    glRotatef(90, 1, 0, 0);
    placePiece(I, J, GL_RENDER);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    const double lo[3] = {lowest[0], lowest[1], lowest[2]};
    const double hi[3] = {highest[0], highest[1], highest[2]};
    return boxOnScreen(model, lo, hi, rect);
}

bool Display::worldEffectsOnScreen(GLint rect[4]) {
    float lowest[3], highest[3];
    if (!allWorlds->effectsBounds(lowest, highest)) return false;
    // The matrix drawWorldEffects draws them with.
    GLdouble model[16];
    glPushMatrix();
    placeCamera();
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    const double lo[3] = {lowest[0], lowest[1], lowest[2]};
    const double hi[3] = {highest[0], highest[1], highest[2]};
    return boxOnScreen(model, lo, hi, rect);
}
