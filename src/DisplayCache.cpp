// The finished 3D picture of the game view kept while nothing in it changes: most of the time
// a chess player looks at a scene in which nothing moves, and copying the picture back costs a
// fraction of drawing it. Whether it may be copied is decided every frame from the state the
// picture is drawn from, never from flags set by hand where something changes, so a stale
// picture cannot show.
//
// While one piece glides (or a knight jumps) and nothing else changes, the scene without that
// piece is kept instead, with its depth, and each frame copies it back and draws the one piece
// into it: the piece is hidden behind the ring where the full drawing would hide it.
//
// A world that moves by itself (the living room's smoke) is kept without what moves, with the
// scene's depth: each frame copies it back and draws the smoke over it, hidden where the board
// lies in front, as drawing it all would show it.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Display.h"
#include "DisplayState.h"
#include "SpielFeld.h"
#include "keptPicture.h"
#include "worlds.h"

namespace {

// The GL state a frame starts from that the drawing reads and that persists from one frame
// to the next: what a world switches on when it becomes current (and leaves on when another
// world follows it), the material, and the switches set once at start-up. Everything a frame
// changes itself it pushes and pops.
struct GLStateKey {
    GLboolean switches[10];
    GLboolean light[8];
    GLfloat modelAmbient[4];
    GLint localViewer, twoSide, colourControl;
    // Only the lights that are on; a light that is off is all zero here.
    struct Light {
        GLfloat ambient[4], diffuse[4], specular[4], position[4], spotDirection[3];
        GLfloat spotExponent, spotCutoff, attenuation[3];
    } lights[8];
    GLfloat material[4][4], shininess;  // of the front faces: ambient, diffuse, specular, emission
    GLint colourMaterialFace, colourMaterialParameter;
    GLint shadeModel, frontFace, cullFace, depthFunc, environment;
};

const int COLOUR_MATERIAL = 1;  // its place among the switches
const GLenum SWITCHES[10] = {GL_LIGHTING,   GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_CULL_FACE,
                             GL_NORMALIZE,  GL_BLEND,          GL_FOG,        GL_ALPHA_TEST,
                             GL_TEXTURE_2D, GL_RESCALE_NORMAL};

void readGLState(GLStateKey& s) {
    for (int i = 0; i < 10; ++i) s.switches[i] = glIsEnabled(SWITCHES[i]);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.modelAmbient);
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &s.localViewer);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &s.twoSide);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &s.colourControl);
    for (int i = 0; i < 8; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        s.light[i] = glIsEnabled(light);
        if (!s.light[i]) continue;
        GLStateKey::Light& l = s.lights[i];
        glGetLightfv(light, GL_AMBIENT, l.ambient);
        glGetLightfv(light, GL_DIFFUSE, l.diffuse);
        glGetLightfv(light, GL_SPECULAR, l.specular);
        // In eye coordinates, as the light was placed.
        glGetLightfv(light, GL_POSITION, l.position);
        glGetLightfv(light, GL_SPOT_DIRECTION, l.spotDirection);
        glGetLightfv(light, GL_SPOT_EXPONENT, &l.spotExponent);
        glGetLightfv(light, GL_SPOT_CUTOFF, &l.spotCutoff);
        glGetLightfv(light, GL_CONSTANT_ATTENUATION, &l.attenuation[0]);
        glGetLightfv(light, GL_LINEAR_ATTENUATION, &l.attenuation[1]);
        glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &l.attenuation[2]);
    }
    const GLenum materials[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    for (int i = 0; i < 4; ++i) glGetMaterialfv(GL_FRONT, materials[i], s.material[i]);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &s.colourMaterialFace);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &s.colourMaterialParameter);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFace);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.environment);
}

// Everything the 3D picture depends on.
struct SceneKey {
    GLint viewport[4];
    GLfloat distance, rotX, rotY, inner, speedFactor, radius, proportion;
    int world;
    GLuint overlay, sphereMap;
    GLfloat colour[4];  // the current colour, which untextured drawing takes
    GLStateKey gl;
    bool marksShown, marksMayMove;
    bool marks[MAX_X][MAX_Y];
    int leftOut;  // the piece the picture is drawn without, -1 for none
    struct Piece {
        GLfloat x, y, h;  // drawn position, and a jumping knight's height
        bool captured, enlarged;
        const GLuint* model;
    } pieces[2 * ANZ_FIGUREN];
};

// The key of the frame being drawn and of the one before, the scene kept, and the scene
// kept without its moving piece.
SceneKey key, previousKey;
bool previousKeyRead = false;
keptPictureCache_t cache;
// The scene of a world with effects, kept with its depth for them.
keptPictureCache_t sceneWithoutEffects = [] {
    keptPictureCache_t c;
    c.depth = true;
    return c;
}();
SceneKey backgroundKey;
bool backgroundShown = false;  // the last frame copied the scene kept without its piece
keptPictureCache_t background = [] {
    keptPictureCache_t c;
    c.depth = true;
    return c;
}();

}  // namespace

// Zeroed first, so that padding compares equal too.
static void readKey(const Display& view, SceneKey& k) {
    std::memset(&k, 0, sizeof k);
    glGetIntegerv(GL_VIEWPORT, k.viewport);
    k.distance = view.distance;
    k.rotX = view.tRotX;
    k.rotY = view.tRotY;
    k.inner = view.tInnerRotate;
    k.speedFactor = view.speedFactor;
    k.radius = view.torusRadius;
    k.proportion = view.torusRadiusProportion;
    k.world = view.allWorlds->currentWorld;
    k.overlay = secondtexture;
    k.sphereMap = thirdtexture;
    glGetFloatv(GL_CURRENT_COLOR, k.colour);
    readGLState(k.gl);
    // As the checker colours them: the marks, and whether the selected piece may move now.
    // Without marks neither counts, so that a turn passing leaves the key as it was.
    k.marksShown = view.bitfield_valid;
    if (view.bitfield_valid) {
        k.marksMayMove = lastPiece / 16 == globalFeld->istdran;
        for (int x = 0; x < MAX_X; ++x)
            for (int y = 0; y < MAX_Y; ++y) k.marks[x][y] = bitfield[x][y];
    }
    k.leftOut = -1;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < ANZ_FIGUREN; ++i) {
            const SpielFigur& f = figuren[p][i];
            SceneKey::Piece& piece = k.pieces[ANZ_FIGUREN * p + i];
            piece.x = f.fposX;
            piece.y = f.fposY;
            piece.h = f.fposH;
            piece.captured = f.getGeschlagen();
            piece.enlarged = picked[ANZ_FIGUREN * p + i];
            piece.model = f.getModel();
        }
    }
}

bool movingPieceDrawnIntoKeptScene() {
    return backgroundShown;
}

bool Display::showingKeptPicture() const {
    return keptSceneShown;
}

// Whether the scene can be kept at all: a world with effects needs the scene's depth kept.
static bool sceneKeepable(Worlds* worlds) {
    return keptPicturesAvailable() && (worlds->still() || keptDepthPicturesAvailable());
}

static keptPictureCache_t& sceneCache(Worlds* worlds) {
    return worlds->still() ? cache : sceneWithoutEffects;
}

bool Display::worldEffectsApart() const {
    return !allWorlds->still() && sceneKeepable(allWorlds);
}

bool Display::restoreKeptScene() {
    keptSceneShown = backgroundShown = false;
    // What is kept stays kept meanwhile: the key alone decides whether it shows what is to be
    // drawn.
    if (!sceneKeepable(allWorlds)) {
        previousKeyRead = false;
        return false;
    }
    // Copied as bytes, padding included, like the key is compared.
    if (previousKeyRead) std::memcpy(&previousKey, &key, sizeof key);
    readKey(*this, key);
    // The effects are drawn only where their box lies, so only there do they need the scene's
    // depth: copying the depth of the whole window costs as much again as its colour.
    GLint under[4];
    const bool effectsKnown = worldEffectsApart() && worldEffectsOnScreen(under);
    keptSceneShown = keptPictureCacheRestore(sceneCache(allWorlds), &key, sizeof key,
                                             effectsKnown ? under : nullptr);
    if (keptSceneShown) previousKeyRead = true;
    return keptSceneShown;
}

void Display::keepScene() {
    previousKeyRead = sceneKeepable(allWorlds);
    if (previousKeyRead) keptPictureCacheOffer(sceneCache(allWorlds), &key, sizeof key);
}

int Display::movingPiece() const {
    if (!previousKeyRead || !keptDepthPicturesAvailable()) return -1;
    // The piece is drawn into the kept scene with the state a world leaves after its sky;
    // the Alps switch colour material off there, the others leave it as it was, so with it
    // on (it never is between frames) the scene is drawn whole.
    if (key.gl.switches[COLOUR_MATERIAL]) return -1;
    if (std::memcmp(&key, &previousKey, offsetof(SceneKey, pieces)) != 0) return -1;
    int moving = -1;
    for (int p = 0; p < 2 * ANZ_FIGUREN; ++p) {
        if (std::memcmp(&key.pieces[p], &previousKey.pieces[p], sizeof key.pieces[p]) == 0)
            continue;
        if (moving >= 0) return -1;  // more than one piece changed
        moving = p;
    }
    if (moving < 0 || key.pieces[moving].captured) return -1;
    return moving;
}

bool Display::restoreKeptBackground(int moving) {
    std::memcpy(&backgroundKey, &key, sizeof key);
    backgroundKey.leftOut = moving;
    std::memset(&backgroundKey.pieces[moving], 0, sizeof backgroundKey.pieces[moving]);
    // The piece is drawn only where its box lies, so only there is the kept depth needed
    // under it: copying the depth of the whole window would cost as much again as its colour.
    // The effects of a world drawn after it need the depth under theirs as well.
    GLint under[4];
    bool known = movingPieceOnScreen(moving, under);
    GLint effects[4];
    if (known && worldEffectsApart()) {
        known = worldEffectsOnScreen(effects);
        if (known) {
            const GLint x0 = std::min(under[0], effects[0]), y0 = std::min(under[1], effects[1]);
            const GLint x1 = std::max(under[0] + under[2], effects[0] + effects[2]);
            const GLint y1 = std::max(under[1] + under[3], effects[1] + effects[3]);
            under[0] = x0, under[1] = y0, under[2] = x1 - x0, under[3] = y1 - y0;
        }
    }
    backgroundShown = keptPictureCacheRestore(background, &backgroundKey, sizeof backgroundKey,
                                              known ? under : nullptr);
    return backgroundShown;
}

void Display::keepBackground() {
    keptPictureCacheOffer(background, &backgroundKey, sizeof backgroundKey);
}
