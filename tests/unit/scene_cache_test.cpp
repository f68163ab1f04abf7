// The kept pictures of the game view never show anything stale: after each kind of change a
// player can make, every frame drawn with the kept scene and sky (the change's first frame,
// the second that keeps it, and the third that copies it back) equals, pixel for pixel, the
// frame drawn in full in the same state. And the kept pictures are really used: a frame of a
// resting scene is a copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FXSmokeTrace.h"
#include "Animate.h"
#include "game_view.h"
#include "glextensions.h"
#include "keptPicture.h"
#include "livingRoom.h"
#include "skybox.h"
#include "timing.h"

using testsupport::GameView;

namespace {

using Picture = std::vector<unsigned char>;

Picture frame(Display* view) {
    view->drawFrame();
    Picture px(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Where two pictures differ: the count of pixels and the first one.
std::string difference(const Picture& a, const Picture& b) {
    int n = 0, first = -1;
    for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            if (first < 0) first = int(i / 4);
            ++n;
        }
    }
    if (n == 0) return "";
    return std::to_string(n) + " pixels, the first at (" + std::to_string(first % 640) + ", " +
           std::to_string(first / 640) + ")";
}

// The living room's smoke, held still: a stopped clock, and the layers as they were.
double stoppedClock() {
    return 1000.0;
}

// Stopped where a test lets it go on from.
double frozenAt = 0;
double frozenClock() {
    return frozenAt;
}

struct SmokeState {
    std::vector<std::vector<SmokeLayer>> layers;
    std::vector<int> active;
    std::vector<double> created;
};

std::vector<FXSmokeTrace*> fires(Display* view) {
    livingRoom* room = static_cast<livingRoom*>(view->allWorlds->theWorlds[2]);
    return {room->fire1, room->fire2, room->fire3, room->fire4};
}

SmokeState saveSmoke(Display* view) {
    SmokeState s;
    for (FXSmokeTrace* f : fires(view)) {
        std::vector<SmokeLayer> layers;
        for (int k = 0; k < f->numberOfActiveLayers && k < f->numberOfLayers; ++k)
            layers.push_back(*f->pSmokeLayer[k]);
        s.layers.push_back(layers);
        s.active.push_back(f->numberOfActiveLayers);
        s.created.push_back(f->layerCreationTime);
    }
    return s;
}

void restoreSmoke(Display* view, const SmokeState& s) {
    const std::vector<FXSmokeTrace*> all = fires(view);
    for (size_t i = 0; i < all.size(); ++i) {
        FXSmokeTrace* f = all[i];
        for (size_t k = 0; k < s.layers[i].size(); ++k) *f->pSmokeLayer[k] = s.layers[i][k];
        // Layers born since are given back, as the pool would be without them.
        for (int k = s.active[i]; k < f->numberOfActiveLayers && k < f->numberOfLayers; ++k) {
            delete f->pSmokeLayer[k];
            f->pSmokeLayer[k] = nullptr;
        }
        f->numberOfActiveLayers = s.active[i];
        f->layerCreationTime = s.created[i];
    }
}

void restFrames(Display* view) {
    for (int f = 0; f < 3; ++f) frame(view);
}

// The Alps as the program starts in them, with their one light, kept at rest: no world has
// yet switched on the second light that the others leave on.
void aloneInTheAlps(Display* view) {
    glDisable(GL_LIGHT1);
    view->allWorlds->chooseWorld(0);
    restFrames(view);
}

// The number (16 x player + id) of the piece standing on (x, y); -1 for none.
int pieceAt(int x, int y) {
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < ANZ_FIGUREN; ++i)
            if (!figuren[p][i].getGeschlagen() && figuren[p][i].getPosX() == x &&
                figuren[p][i].getPosY() == y)
                return ANZ_FIGUREN * p + i;
    return -1;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Writes a picture as a binary PPM (top row first), for a look at it.
void writePicture(const Picture& px, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6\n640 480\n255\n");
    for (int y = 479; y >= 0; --y)
        for (int x = 0; x < 640; ++x) std::fwrite(&px[(size_t(y) * 640 + x) * 4], 1, 3, f);
    std::fclose(f);
}

class SceneCache : public GameView {
protected:
    void SetUp() override {
        GameView::SetUp();
        ASSERT_TRUE(keptPicturesAvailable()) << "the test renderer has framebuffer objects";
        view->config_Player1 = view->config_Player2 = LOCAL;
        view->madeMove();
        for (FXSmokeTrace* f : fires(view)) f->clock = stoppedClock;
    }
    void TearDown() override {
        keptPicturesAllow(true);
        for (FXSmokeTrace* f : fires(view)) f->clock = tget;
        view->reshape(640, 480);
    }

    // Three frames with the kept pictures allowed, each against the frame drawn in full in
    // the same state; the smoke, which moves with every drawing, starts each from one state.
    // nearestDepth: before each, the depth buffer is set nearest everywhere, so that a frame
    // that leaves any of the depth it reads as it was shows it.
    void expectNoStaleFrame(const char* what, bool nearestDepth = false) {
        SCOPED_TRACE(what);
        const SmokeState smoke = saveSmoke(view);
        keptPicturesAllow(false);
        const Picture full = frame(view);
        keptPicturesAllow(true);
        for (int f = 1; f <= 3; ++f) {
            restoreSmoke(view, smoke);
            if (nearestDepth) {
                glClearDepth(0);
                glClear(GL_DEPTH_BUFFER_BIT);
                glClearDepth(1);
            }
            EXPECT_EQ(difference(frame(view), full), "") << "frame " << f << " after the change";
        }
        restoreSmoke(view, smoke);
    }

    void rest() { restFrames(view); }

    std::string said;  // what the last move's frames printed

    // The frames of a move animated from the opening, tick by tick, after the moves before
    // it have been played and have landed; the camera rests meanwhile. kept counts the
    // frames that drew the moving piece into the kept scene.
    std::vector<Picture> animatedMove(const std::vector<std::vector<int>>& moves, float tick,
                                      int& kept) {
        board->aufstellen();
        playerTurn = 0;
        for (const std::vector<int>& m : moves) {
            // Seen from where the move's square faces the camera.
            if (&m == &moves.back()) {
                lookAt(m[2], m[3]);
                rest();
            }
            playerTurn = board->bewegen(m[0], m[1], m[2], m[3]);
            if (&m != &moves.back()) board->tick(100);
        }
        std::vector<Picture> frames;
        kept = 0;
        for (int f = 0; f < 200 && board->myAni->running; ++f) {
            board->tick(tick);
            // A frame that draws the piece into the kept scene copies back only the depth
            // under the piece; depth left nearest everywhere else hides whatever of the piece
            // falls outside that part.
            glClearDepth(0);
            glClear(GL_DEPTH_BUFFER_BIT);
            glClearDepth(1);
            frames.push_back(frame(view));
            if (movingPieceDrawnIntoKeptScene()) ++kept;
        }
        return frames;
    }

    // A move's frames drawn with the kept pictures equal those drawn in full, and all but the
    // first two (the first draws the scene without the piece, the second keeps it) draw the
    // moving piece into the kept scene.
    void expectTheMoveDrawnAsInFull(const char* what, const std::vector<std::vector<int>>& moves,
                                    float tick, bool intoKeptScene = true) {
        SCOPED_TRACE(what);
        testing::internal::CaptureStdout();
        int kept = 0;
        const glFramebufferCalls_t calls = glFramebufferCalls;
        keptPicturesAllow(false);
        const std::vector<Picture> full = animatedMove(moves, tick, kept);
        keptPicturesAllow(true);
        glFramebufferCalls = calls;
        const std::vector<Picture> copied = animatedMove(moves, tick, kept);
        said = testing::internal::GetCapturedStdout();
        ASSERT_EQ(full.size(), copied.size());
        ASSERT_GE(full.size(), 8u) << "the move takes some frames";
        for (size_t f = 0; f < full.size(); ++f)
            EXPECT_EQ(difference(copied[f], full[f]), "") << "frame " << f << " of the move";
        EXPECT_EQ(kept, intoKeptScene ? int(full.size()) - 2 : 0)
            << "frames drawing only the moving piece";
        // QUORVEL_SHOTS=DIR writes the middle frame both ways, for a look at them.
        if (const char* dir = std::getenv("QUORVEL_SHOTS")) {
            const size_t mid = full.size() / 2;
            writePicture(full[mid], std::string(dir) + "/" + what + "-full.ppm");
            writePicture(copied[mid], std::string(dir) + "/" + what + "-kept.ppm");
        }
    }
};

}  // namespace

TEST_F(SceneCache, AfterEveryChangeEachFrameEqualsTheOneDrawnInFull) {
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a piece selected",
         [] {
             picked[12] = true;
             lastPiece = 12;
             board->checkBedrohung(bitfield, 5, 2);
             view->bitfield_valid = true;
         }},
        {"the marks gone", [] { view->bitfield_valid = false; }},
        {"a piece moved", [] { playerTurn = board->bewegen(5, 2, 6, 2); }},
        {"the gliding piece arrived", [] { board->tick(10); }},
        {"the squares turned by the wheel",
         [] {
             view->mouse(3, MOUSEDOWN, 320, 240);
             view->mouse(3, MOUSEUP, 320, 240);
         }},
        {"the camera dragged",
         [] {
             view->mouse(MOUSEBUTTON1, MOUSEDOWN, 300, 200);
             view->mouseActive(301, 200);
             view->mouseActive(340, 230);
             view->mouse(MOUSEBUTTON1, MOUSEUP, 340, 230);
         }},
        {"zoomed", [] { view->distance = 9.0f; }},
        {"a knight in mid-jump",
         [] {
             playerTurn = board->bewegen(13, 2, 14, 2);
             board->tick(10);
             playerTurn = board->bewegen(4, 2, 6, 3);
             board->tick(0.3f);
         }},
        {"the knight landed", [] { board->tick(10); }},
        {"another world", [] { view->allWorlds->chooseWorld(1); }},
        {"the sphere map changed",
         [] { view->changeSpheremap("data/worlds/livingRoom/sky-sky.tga"); }},
        {"the window resized", [] { view->reshape(480, 360); }},
        {"the window back", [] { view->reshape(640, 480); }},
        {"the valley", [] { view->allWorlds->chooseWorld(3); }},
        {"the living room with its smoke", [] { view->allWorlds->chooseWorld(2); }},
        {"the camera turned in the living room", [] { view->tRotX = 40; }},
        // The worlds leave their lights on when another follows them: the Alps come back lit
        // by the second light too, and must not be copied from the picture kept before.
        {"the Alps after the Living Room",
         [] {
             view->tRotX = 0;
             aloneInTheAlps(view);
             view->allWorlds->chooseWorld(2);
             frame(view);
             view->allWorlds->chooseWorld(0);
         }},
        {"the Alps after the Valley",
         [] {
             aloneInTheAlps(view);
             view->allWorlds->chooseWorld(3);
             frame(view);  // a glance: not long enough to be kept in place of the Alps
             view->allWorlds->chooseWorld(0);
         }},
    };
    rest();
    // What the changes print (the world chosen) is dropped; the failures are not.
    for (const Change& c : changes) {
        testing::internal::CaptureStdout();
        c.make();
        testing::internal::GetCapturedStdout();
        expectNoStaleFrame(c.what);
    }
}

TEST_F(SceneCache, ARestingSceneIsCopiedAndTheSmokeKeepsMoving) {
    // What choosing a world prints is dropped; the failures are not.
    const auto choose = [](int world) {
        testing::internal::CaptureStdout();
        view->allWorlds->chooseWorld(world);
        testing::internal::GetCapturedStdout();
    };
    for (int world : {0, 1, 3}) {
        choose(world);
        frame(view);
        EXPECT_FALSE(view->keptSceneShown) << "a new world is drawn";
        frame(view);
        EXPECT_FALSE(view->keptSceneShown) << "drawn again, and kept";
        frame(view);
        EXPECT_TRUE(view->keptSceneShown) << "world " << world << " at rest is copied";
    }

    // The living room's smoke moves all the time, but the rest of its scene is kept while the
    // camera rests, and the smoke is drawn over it.
    choose(2);
    rest();
    const Picture before = frame(view);
    EXPECT_TRUE(view->keptSceneShown);
    for (FXSmokeTrace* f : fires(view)) f->clock = tget;
    Picture later;
    for (int f = 0; f < 20 && difference(later = frame(view), before).empty(); ++f) {
        const double until = tget() + 0.05;
        while (tget() < until) {
        }
    }
    EXPECT_NE(difference(later, before), "") << "the smoke moves on";
    EXPECT_TRUE(view->keptSceneShown);

    view->tRotX += 10;  // the camera moves: the sky is drawn again
    frame(view);
    EXPECT_FALSE(skyboxKeptSkyShown());
}

// The living room's smoke is drawn over its kept scene only where the smoke's box lies, with
// the depth copied back there alone: with the depth left nearest everywhere else, every frame
// still equals the one drawn in full (the smoke before the board, without depth test), with
// the smoke spread out and seen from around the room, and while a pawn glides.
TEST_F(SceneCache, TheSmokeOverTheKeptSceneEqualsTheLivingRoomDrawnInFull) {
    testing::internal::CaptureStdout();
    view->allWorlds->chooseWorld(2);
    testing::internal::GetCapturedStdout();
    // The smoke risen to its whole height, then held there.
    for (FXSmokeTrace* f : fires(view)) f->clock = tget;
    for (const double until = tget() + 0.8; tget() < until;) frame(view);
    frozenAt = tget();
    for (FXSmokeTrace* f : fires(view)) f->clock = frozenClock;
    struct Camera {
        const char* what;
        float rotX, rotY, distance;
    } cameras[] = {{"from the start", 0, 115, 7.5f},
                   {"turned", 40, 115, 7.5f},
                   {"the fire behind the eye", 180, 115, 7.5f},
                   {"from above", 0, 180, 7.5f},
                   {"from afar and low", 300, 60, 12}};
    for (const Camera& c : cameras) {
        view->tRotX = c.rotX;
        view->tRotY = c.rotY;
        view->distance = c.distance;
        expectNoStaleFrame(c.what, true);
        EXPECT_TRUE(view->keptSceneShown) << c.what << ": the scene is kept without its smoke";
    }
    expectTheMoveDrawnAsInFull("a pawn gliding in the living room", {{5, 2, 7, 2}}, 0.1f);
}

TEST_F(SceneCache, AGlidingPieceAndAJumpingKnightAreDrawnIntoTheSceneKeptWithoutThem) {
    const int pawn = pieceAt(5, 2);
    ASSERT_GE(pawn, 0);
    for (int world : {0, 1, 3}) {
        view->allWorlds->chooseWorld(world);
        expectTheMoveDrawnAsInFull("a gliding pawn", {{5, 2, 6, 2}}, 0.05f);
        expectTheMoveDrawnAsInFull("a jumping knight", {{5, 2, 6, 2}, {13, 2, 14, 2}, {4, 2, 6, 3}},
                                   0.07f);
    }
    // A piece marked enlarged glides too: a click chose it before the move.
    picked[pawn] = true;
    expectTheMoveDrawnAsInFull("an enlarged pawn", {{5, 2, 6, 2}}, 0.05f);
    picked[pawn] = false;
}

namespace {

// Stand-ins for the driver's calls, each raising what a driver could: the real call, asked to
// do what the driver refuses, or the window answering as a multisampled or very large one.
glFramebufferCalls_t driver;

void multisampled(GLenum name, GLint* value) {
    driver.getIntegerv(name, value);
    if (name == GL_SAMPLE_BUFFERS) *value = 1;
}

void smallRenderbuffers(GLenum name, GLint* value) {
    driver.getIntegerv(name, value);
    if (name == GL_MAX_RENDERBUFFER_SIZE) *value = 320;
}

// A depth copy may not be filtered: the real blit raises GL_INVALID_OPERATION.
void failingBlit(GLint x0, GLint y0, GLint x1, GLint y1, GLint X0, GLint Y0, GLint X1, GLint Y1,
                 GLbitfield, GLenum) {
    driver.blitFramebuffer(x0, y0, x1, y1, X0, Y0, X1, Y1,
                           GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_LINEAR);
}

GLint readFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

void storingFails(GLint x0, GLint y0, GLint x1, GLint y1, GLint X0, GLint Y0, GLint X1, GLint Y1,
                  GLbitfield mask, GLenum filter) {
    if (readFramebuffer() == 0)
        failingBlit(x0, y0, x1, y1, X0, Y0, X1, Y1, mask, filter);
    else
        driver.blitFramebuffer(x0, y0, x1, y1, X0, Y0, X1, Y1, mask, filter);
}

void copyingBackFails(GLint x0, GLint y0, GLint x1, GLint y1, GLint X0, GLint Y0, GLint X1,
                      GLint Y1, GLbitfield mask, GLenum filter) {
    if (readFramebuffer() != 0)
        failingBlit(x0, y0, x1, y1, X0, Y0, X1, Y1, mask, filter);
    else
        driver.blitFramebuffer(x0, y0, x1, y1, X0, Y0, X1, Y1, mask, filter);
}

}  // namespace

TEST_F(SceneCache, ACopyThatCannotBeTrustedFallsBackToDrawingInFullAndSaysSoOnce) {
    struct Refusal {
        const char* what;
        std::function<void(glFramebufferCalls_t&)> install;
        const char* said;
        bool keptAgainWhenGone;  // without a new start: the window's size can change back
    } refusals[] = {
        {"a multisampled window", [](glFramebufferCalls_t& c) { c.getIntegerv = multisampled; },
         "The window is multisampled, so its picture cannot be kept: every frame is drawn in "
         "full.\n",
         false},
        {"a window larger than a renderbuffer",
         [](glFramebufferCalls_t& c) { c.getIntegerv = smallRenderbuffers; },
         "The window is larger than a kept picture may be (320 pixels each way): it is drawn in "
         "full while it stays so.\n",
         true},
        {"storing raises an error",
         [](glFramebufferCalls_t& c) { c.blitFramebuffer = storingFails; },
         "GL error 0x0502 while storing a kept picture: every frame is drawn in full.\n", false},
        {"copying back raises an error",
         [](glFramebufferCalls_t& c) { c.blitFramebuffer = copyingBackFails; },
         "GL error 0x0502 while copying back a kept picture: every frame is drawn in full.\n",
         false},
    };
    driver = glFramebufferCalls;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        view->tRotX += 20;  // a scene not kept yet
        testing::internal::CaptureStdout();
        keptPicturesAllow(false);
        const Picture full = frame(view);
        keptPicturesAllow(true);
        r.install(glFramebufferCalls);
        std::vector<std::string> differences;
        bool everKept = false;
        for (int f = 1; f <= 6; ++f) {
            differences.push_back(difference(frame(view), full));
            everKept |= f > 3 && view->showingKeptPicture();
        }
        glFramebufferCalls = driver;
        rest();
        const std::string out = testing::internal::GetCapturedStdout();
        for (size_t f = 0; f < differences.size(); ++f)
            EXPECT_EQ(differences[f], "") << "frame " << f + 1;
        EXPECT_FALSE(everKept) << "a resting scene is drawn in full";
        EXPECT_EQ(occurrences(out, r.said), 1) << out;
        EXPECT_EQ(occurrences(out, "\n"), 1) << "nothing else said: " << out;
        EXPECT_EQ(view->showingKeptPicture(), r.keptAgainWhenGone);
        EXPECT_EQ(difference(frame(view), full), "");
        keptPicturesAllow(true);
    }
}

TEST_F(SceneCache, AClickLeavesTheGLStateAsItFoundIt) {
    ASSERT_TRUE(lookAt(5, 2));
    rest();
    glBindTexture(GL_TEXTURE_2D, 0);
    GLfloat emission[4], emissionAfter[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const std::string pawn = "pickedname: " + std::to_string(PIECES_OFFSET + pieceAt(5, 2));
    const std::string out = click(aimSquare(5, 2, 0.05));
    EXPECT_NE(out.find(pawn), std::string::npos) << "the pawn on (5, 2): " << out;
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(texture, 0) << "the pass leaves no piece's texture bound";
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emissionAfter);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(emissionAfter[i], emission[i]) << i;
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), lighting);
}

TEST_F(SceneCache, WhileTheComputerThinksTheRestingSceneIsCopied) {
    view->config_Player1 = AI;
    view->setKiLevel(2);
    view->move_immediately = false;
    testing::internal::CaptureStdout();
    view->madeMove();
    const bool searching = view->myKI != nullptr;
    std::vector<bool> copied;
    for (int f = 0; f < 6 && view->myKI != nullptr && !view->bitfield_valid; ++f) {
        view->update();
        frame(view);
        copied.push_back(view->showingKeptPicture());
    }
    delete view->myKI;
    view->myKI = nullptr;
    view->config_Player1 = LOCAL;
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(searching) << "the computer's move starts a search";
    ASSERT_GE(copied.size(), 3u) << "a level-2 search from the opening takes some frames";
    // The first frame draws the scene, the second keeps it, and from then on it is copied.
    EXPECT_FALSE(copied[0]);
    for (size_t f = 2; f < copied.size(); ++f) EXPECT_TRUE(copied[f]) << "frame " << f + 1;
}

namespace {

// The real blit, refusing to copy depth as a driver whose window and renderbuffer depth
// formats differ would: a filtered depth copy raises GL_INVALID_OPERATION.
void depthCopyFails(GLint x0, GLint y0, GLint x1, GLint y1, GLint X0, GLint Y0, GLint X1, GLint Y1,
                    GLbitfield mask, GLenum filter) {
    driver.blitFramebuffer(x0, y0, x1, y1, X0, Y0, X1, Y1, mask,
                           (mask & GL_DEPTH_BUFFER_BIT) != 0 ? GL_LINEAR : filter);
}

}  // namespace

TEST_F(SceneCache, WhereDepthCannotBeKeptAMovingPieceIsDrawnWithTheWholeScene) {
    driver = glFramebufferCalls;
    keptPicturesAllow(true);
    // Installed for the frames with the kept pictures only (the helper puts back what it
    // found for them).
    glFramebufferCalls.blitFramebuffer = depthCopyFails;
    expectTheMoveDrawnAsInFull("a gliding pawn", {{5, 2, 6, 2}}, 0.05f, false);
    glFramebufferCalls = driver;
    EXPECT_EQ(occurrences(said,
                          "GL error 0x0502 while storing a kept picture: a moving piece is "
                          "drawn with the whole scene.\n"),
              1)
        << said;
    // The resting scene is still kept.
    rest();
    EXPECT_TRUE(view->showingKeptPicture());
    keptPicturesAllow(true);
}
