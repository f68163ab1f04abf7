// The finished 3D picture of the game view kept while nothing in it changes: most of the time
// a chess player looks at a scene in which nothing moves, and copying the picture back costs a
// fraction of drawing it. Whether it may be copied is decided every frame from the state the
// picture is drawn from, never from flags set by hand where something changes, so a stale
// picture cannot show.
#include <cstring>

#include "Display.h"
#include "DisplayState.h"
#include "SpielFeld.h"
#include "keptPicture.h"
#include "worlds.h"

namespace {

// Everything the 3D picture depends on.
struct SceneKey {
    GLint viewport[4];
    GLfloat distance, rotX, rotY, inner, speedFactor, radius, proportion;
    int world;
    GLuint overlay, sphereMap;
    GLfloat colour[4];  // the current colour, which untextured drawing takes
    bool marksShown, marksMayMove;
    bool marks[MAX_X][MAX_Y];
    struct Piece {
        GLfloat x, y, h;  // drawn position, and a jumping knight's height
        bool captured, enlarged;
        const GLuint* model;
    } pieces[2 * ANZ_FIGUREN];
};

// The key of the frame being drawn, and the picture kept.
SceneKey key;
keptPictureCache_t cache;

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
    // As the checker colours them: the marks, and whether the selected piece may move now.
    k.marksShown = view.bitfield_valid;
    k.marksMayMove = lastPiece / 16 == globalFeld->istdran;
    if (view.bitfield_valid)
        for (int x = 0; x < MAX_X; ++x)
            for (int y = 0; y < MAX_Y; ++y) k.marks[x][y] = bitfield[x][y];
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

bool Display::restoreKeptScene() {
    keptSceneShown = false;
    // A world that moves by itself (the living room's smoke) never rests. What is kept stays
    // kept meanwhile: the key alone decides whether it shows what is to be drawn.
    if (!keptPicturesAvailable() || !allWorlds->still()) return false;
    readKey(*this, key);
    keptSceneShown = keptPictureCacheRestore(cache, &key, sizeof key);
    return keptSceneShown;
}

void Display::keepScene() {
    if (allWorlds->still()) keptPictureCacheOffer(cache, &key, sizeof key);
}
