// The kept pictures of the game view never show anything stale: after each kind of change a
// player can make, every frame drawn with the kept scene and sky (the change's first frame,
// the second that keeps it, and the third that copies it back) equals, pixel for pixel, the
// frame drawn in full in the same state. And the kept pictures are really used: a frame of a
// resting scene is a copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FXSmokeTrace.h"
#include "game_view.h"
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
    void expectNoStaleFrame(const char* what) {
        SCOPED_TRACE(what);
        const SmokeState smoke = saveSmoke(view);
        keptPicturesAllow(false);
        const Picture full = frame(view);
        keptPicturesAllow(true);
        for (int f = 1; f <= 3; ++f) {
            restoreSmoke(view, smoke);
            EXPECT_EQ(difference(frame(view), full), "") << "frame " << f << " after the change";
        }
        restoreSmoke(view, smoke);
    }

    void rest() {
        for (int f = 0; f < 3; ++f) frame(view);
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
    };
    testing::internal::CaptureStdout();
    rest();
    for (const Change& c : changes) {
        c.make();
        expectNoStaleFrame(c.what);
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(SceneCache, ARestingSceneIsCopiedAndTheSmokeKeepsMoving) {
    testing::internal::CaptureStdout();
    for (int world : {0, 1, 3}) {
        view->allWorlds->chooseWorld(world);
        frame(view);
        EXPECT_FALSE(view->keptSceneShown) << "a new world is drawn";
        frame(view);
        EXPECT_FALSE(view->keptSceneShown) << "drawn again, and kept";
        frame(view);
        EXPECT_TRUE(view->keptSceneShown) << "world " << world << " at rest is copied";
    }

    // The living room is never at rest, but its sky is, while the camera rests.
    view->allWorlds->chooseWorld(2);
    rest();
    const Picture before = frame(view);
    EXPECT_FALSE(view->keptSceneShown);
    EXPECT_TRUE(skyboxKeptSkyShown());
    for (FXSmokeTrace* f : fires(view)) f->clock = tget;
    Picture later;
    for (int f = 0; f < 20 && difference(later = frame(view), before).empty(); ++f) {
        const double until = tget() + 0.05;
        while (tget() < until) {
        }
    }
    EXPECT_NE(difference(later, before), "") << "the smoke moves on";
    EXPECT_TRUE(skyboxKeptSkyShown());

    view->tRotX += 10;  // the camera moves: the sky is drawn again
    frame(view);
    EXPECT_FALSE(skyboxKeptSkyShown());
    testing::internal::GetCapturedStdout();
}
