// The smoke effect and the living room's fires, in a real GL context: fading, growth and
// drift by age, births and recycling paced by the creation interval, and the texture and
// layer lists never read or written outside what they hold, whatever the counts say.
// Layers are aged by moving their birth back on the game clock, not by sleeping.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FXSmokeTrace.h"
#include "gl_context.h"
#include "livingRoom.h"
#include "test_files.h"
#include "timing.h"

namespace {

const char* const SPRITES[3] = {"data/worlds/livingRoom/smoke01.tga",
                                "data/worlds/livingRoom/smoke02.tga",
                                "data/worlds/livingRoom/smoke03.tga"};

class Smoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureGLContext(); }
    void SetUp() override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override { glDisable(GL_TEXTURE_2D); }
};

// A fire as the living room builds one, without sprites: lifetime 0.5 s, 10 layers.
struct Fire {
    FXSmokeTrace smoke{Vector3f{0, -5, -19}};
    Fire(Vector3f drift = {0, 0.09f, 0}) {
        smoke.setExpand(0.1f);
        smoke.setLifeTime(0.5);
        smoke.setNumberOfLayers(10);
        smoke.setDrift(drift);
    }
    // No birth and no rebirth until allowBirths.
    void holdBirths() { smoke.layerCreationTime = tget() + 1e6; }
    // As if the last birth was long ago.
    void allowBirths() { smoke.layerCreationTime = 0; }
    // Draws the given number of frames, each of them free to give birth.
    void drawFrames(int frames) {
        for (int k = 0; k < frames; ++k) {
            allowBirths();
            smoke.draw();
        }
    }
    SmokeLayer& layer(int k) { return *smoke.pSmokeLayer[k]; }
    void age(int k, double seconds) { layer(k).startTime = tget() - seconds; }
};

GLuint nextTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

GLint boundTexture() {
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

float drawnAlpha() {
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3];
}

// --- Ageing ----------------------------------------------------------------------------

TEST_F(Smoke, StartsWithItsDefaults) {
    FXSmokeTrace smoke({1, 2, 3});
    EXPECT_EQ(smoke.numberOfTextures, 3);
    EXPECT_EQ(smoke.numberOfLayers, 30);
    EXPECT_DOUBLE_EQ(smoke.lifeTime, 3.0);
    EXPECT_DOUBLE_EQ(smoke.creationInterval, 0.1);
    EXPECT_FLOAT_EQ(smoke.sizeOfStartLayer, 1.0f);
    EXPECT_FLOAT_EQ(smoke.expandInterval, 0.01f);
    EXPECT_EQ(smoke.numberOfActiveLayers, 0);
    // Before the setters: no drift, white.
    EXPECT_EQ(smoke.vDrift.x, 0);
    EXPECT_EQ(smoke.vDrift.y, 0);
    EXPECT_EQ(smoke.vDrift.z, 0);
    for (float c : smoke.colorRGB) EXPECT_EQ(c, 1);
}

TEST_F(Smoke, OpacityClimbsOverTheLifetimeThenFadesByHalfAsLongAgain) {
    struct Case {
        double age;
        float alpha;
        bool blendIn;
    };
    const Case cases[] = {{0.25, 0.5f, false}, {0.45, 0.9f, false}, {0.5, 1 - 1 / 1.5f, true},
                          {0.6, 0.2f, true},   {0.75, 0.0f, true},  {3.0, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        Fire fire;
        fire.smoke.draw();
        ASSERT_EQ(fire.smoke.numberOfActiveLayers, 1);
        fire.holdBirths();
        fire.age(0, c.age);
        fire.smoke.draw();
        EXPECT_NEAR(fire.layer(0).alphaBlend, c.alpha, 2e-3);
        EXPECT_EQ(fire.layer(0).blendIn, c.blendIn);
    }
}

// The fade-out is measured from birth, so a layer never shows fully opaque: at age L it drops
// from almost 1 to 1/3, and that is what the next frame draws.
TEST_F(Smoke, LayerReachingItsLifetimeIsDrawnWithAThirdAtMost) {
    Fire fire;
    fire.smoke.draw();
    fire.holdBirths();
    fire.age(0, 0.49);
    fire.smoke.draw();
    EXPECT_GT(fire.layer(0).alphaBlend, 0.97f);
    fire.age(0, 0.5);
    fire.smoke.draw();
    EXPECT_NEAR(drawnAlpha(), 0.98f, 2e-3);  // drawn with the previous update's value
    fire.smoke.draw();
    EXPECT_LE(drawnAlpha(), 1 / 3.0f + 1e-6f);
    EXPECT_GT(drawnAlpha(), 0.32f);
}

TEST_F(Smoke, CreationIntervalComesFromTheLayerCountOnly) {
    FXSmokeTrace smoke({0, 0, 0});
    smoke.setLifeTime(0.5);
    EXPECT_DOUBLE_EQ(smoke.creationInterval, 0.1);  // 3 s over 30 layers, from construction
    smoke.setNumberOfLayers(10);
    EXPECT_DOUBLE_EQ(smoke.creationInterval, 0.05);
    smoke.setLifeTime(3.0);
    EXPECT_DOUBLE_EQ(smoke.creationInterval, 0.05);
    EXPECT_DOUBLE_EQ(smoke.lifeTime, 3.0);
}

// A clock the tests move by hand: a frame of 1 / 60 s is one update of the layers.
double handNow = 100;
double handClock() {
    return handNow;
}

// Drift per update is d * age / (L / 4); with d.y 0.09 and L 0.5 a layer of age 0.5 rises by
// 0.36. Sideways it moves on some updates and not on others; it grows by e each update,
// keeping its middle. An update is a sixtieth of a second.
TEST_F(Smoke, LayersGrowAndDriftByAge) {
    Fire fire({-0.02f, 0.09f, 0});
    fire.smoke.clock = handClock;
    fire.smoke.draw();
    fire.smoke.layerCreationTime = handNow + 1e6;  // no more births
    std::set<int> sideways;
    for (int update = 0; update < 40; ++update) {
        handNow += 1.0 / 60;
        fire.layer(0).startTime = handNow - 0.5;
        const SmokeLayer before = fire.layer(0);
        fire.smoke.draw();
        const SmokeLayer& after = fire.layer(0);
        EXPECT_NEAR(after.center.y - before.center.y, 0.36f, 1e-3);
        EXPECT_EQ(after.center.z, before.center.z);
        EXPECT_NEAR(after.size - before.size, 0.1f, 1e-4);
        const float dx = after.center.x - before.center.x;  // -e/2, plus 0.08 or not
        if (std::fabs(dx - -0.05f) < 1e-3)
            sideways.insert(0);
        else if (std::fabs(dx - 0.03f) < 1e-3)
            sideways.insert(1);
        else
            ADD_FAILURE() << "moved sideways by " << dx;
    }
    EXPECT_EQ(sideways.size(), 2u);
}

// The smoke grows and rises by the time that passes, not by the frames drawn: frames paced to
// the display and frames drawn as fast as the machine can show the same smoke. A long gap
// (the world was not drawn for a while) moves it by a quarter of a second at most: a frame a
// second for two seconds grows the layers as half a second would.
TEST_F(Smoke, LayersGrowAndRiseAlikeAtAnyFrameRate) {
    struct Case {
        double fps;
        double seconds;
        float grown;  // e per sixtieth of a second
    };
    const Case cases[] = {{60, 0.4, 2.4f}, {400, 0.4, 2.4f}, {15, 0.4, 2.4f}, {1, 2, 3.0f}};
    float risen60 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        Fire fire;
        fire.smoke.clock = handClock;
        fire.smoke.draw();
        fire.smoke.layerCreationTime = handNow + 1e6;
        const SmokeLayer start = fire.layer(0);
        const int frames = int(std::lround(c.seconds * c.fps));
        for (int k = 0; k < frames; ++k) {
            handNow += 1 / c.fps;
            fire.smoke.draw();
        }
        EXPECT_NEAR(fire.layer(0).size - start.size, c.grown, 1e-3);
        const float risen = fire.layer(0).center.y - start.center.y;
        if (c.fps == 60) risen60 = risen;
        if (c.fps >= 15) {
            EXPECT_NEAR(risen, risen60, 0.08f * risen60);
        }
    }
}

// --- Births and rebirths ---------------------------------------------------------------

TEST_F(Smoke, SpentLayersAreRebornOnePerIntervalInSlotOrder) {
    Fire fire;
    fire.drawFrames(10);
    ASSERT_EQ(fire.smoke.numberOfActiveLayers, 10);
    for (int k = 0; k < 10; ++k) fire.age(k, 10);
    fire.holdBirths();
    fire.smoke.draw();  // every layer now spent
    std::vector<double> born(10);
    for (int k = 0; k < 10; ++k) born[k] = fire.layer(k).startTime;

    fire.allowBirths();
    fire.smoke.draw();
    fire.smoke.draw();  // the interval has not passed again
    int reborn = 0;
    for (int k = 0; k < 10; ++k)
        if (fire.layer(k).startTime != born[k]) ++reborn;
    EXPECT_EQ(reborn, 1);
    EXPECT_NE(fire.layer(0).startTime, born[0]);
    EXPECT_EQ(fire.smoke.numberOfActiveLayers, 10);

    fire.allowBirths();
    fire.smoke.draw();
    EXPECT_NE(fire.layer(1).startTime, born[1]);
    EXPECT_EQ(fire.layer(2).startTime, born[2]);
}

// A newborn layer has opacity 0 too, but it has not been seen yet: a frame that takes longer
// than the interval must not give its slot to a new birth.
TEST_F(Smoke, NewbornLayerIsNotRebornBeforeItIsSeen) {
    Fire fire;
    fire.smoke.setNumberOfLayers(1);  // one layer, born every 0.5 s at most
    fire.smoke.draw();
    ASSERT_EQ(fire.layer(0).alphaBlend, 0.0f);
    const double born = tget() - 0.6;  // then a frame of 0.6 s
    fire.layer(0).startTime = born;
    fire.smoke.layerCreationTime -= 0.6;
    fire.smoke.draw();
    EXPECT_EQ(fire.layer(0).startTime, born);
    EXPECT_NEAR(fire.layer(0).alphaBlend, 0.2f, 2e-3);
}

// The living room's four fires on the real clock: the first draw starts each with one layer,
// then births follow at most one per draw and never within the interval.
TEST_F(Smoke, LivingRoomFiresFillNoSoonerThanTheirIntervalsAllow) {
    static livingRoom* room = new livingRoom();  // worlds live as long as the process
    FXSmokeTrace* fires[4] = {room->fire1, room->fire2, room->fire3, room->fire4};
    const int layers[4] = {10, 10, 10, 2};
    const double interval[4] = {0.05, 0.05, 0.05, 0.25};

    room->draw(GL_RENDER);
    double first[4], lastBirth[4];
    int count[4];
    for (int f = 0; f < 4; ++f) {
        ASSERT_EQ(fires[f]->numberOfActiveLayers, 1);
        first[f] = lastBirth[f] = fires[f]->layerCreationTime;
        count[f] = 1;
    }
    // The pools fill well before the first layer is spent, so every birth is a new layer.
    const double deadline = tget() + 3;
    bool all = false;
    while (!all && tget() < deadline) {
        room->draw(GL_RENDER);
        all = true;
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE(f + 1);
            const int active = fires[f]->numberOfActiveLayers;
            ASSERT_LE(active, count[f] + 1);
            if (active > count[f]) {
                EXPECT_GT(fires[f]->layerCreationTime - lastBirth[f], interval[f]);
                lastBirth[f] = fires[f]->layerCreationTime;
                count[f] = active;
            }
            all = all && count[f] == layers[f];
        }
    }
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f + 1);
        ASSERT_EQ(count[f], layers[f]);
        EXPECT_GE(lastBirth[f] - first[f], (layers[f] - 1) * interval[f]);
    }
}

TEST_F(Smoke, LivingRoomBuildsFourFiresWithTheirColoursAndRates) {
    static livingRoom* room = new livingRoom();
    struct Case {
        FXSmokeTrace* fire;
        float r, g, b;
        int layers;
        double interval;
        float driftX;
    };
    const Case cases[] = {{room->fire1, 1, 0.9333f, 0, 10, 0.05, -0.01f},
                          {room->fire2, 1, 0.6941f, 0, 10, 0.05, -0.02f},
                          {room->fire3, 0.6275f, 0.2118f, 0.0157f, 10, 0.05, -0.02f},
                          {room->fire4, 0.0784f, 0.302f, 0.4706f, 2, 0.25, -0.01f}};
    std::set<int> names;
    for (const Case& c : cases) {
        const FXSmokeTrace& fire = *c.fire;
        EXPECT_EQ(fire.colorRGB[0], c.r);
        EXPECT_EQ(fire.colorRGB[1], c.g);
        EXPECT_EQ(fire.colorRGB[2], c.b);
        EXPECT_EQ(fire.numberOfLayers, c.layers);
        EXPECT_DOUBLE_EQ(fire.creationInterval, c.interval);
        EXPECT_DOUBLE_EQ(fire.lifeTime, 0.5);
        EXPECT_FLOAT_EQ(fire.expandInterval, 0.1f);
        EXPECT_FLOAT_EQ(fire.sizeOfStartLayer, 1.0f);
        EXPECT_EQ(fire.vDrift.x, c.driftX);
        EXPECT_EQ(fire.vDrift.y, 0.09f);
        EXPECT_EQ(fire.vDrift.z, 0.0f);
        EXPECT_EQ(fire.vCenter.x, 0.0f);
        EXPECT_EQ(fire.vCenter.y, -5.0f);
        EXPECT_EQ(fire.vCenter.z, -19.0f);
        EXPECT_EQ(fire.textureIndex, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(glIsTexture(fire.textureId[k]));
            names.insert(fire.textureId[k]);
        }
    }
    EXPECT_EQ(names.size(), 12u);  // every fire reads the sprites for itself
}

// --- Sprites that fail --------------------------------------------------------------------

// A sprite file that cannot be used is named once, however many fires read it, in the
// "reason - file" form of every other picture; its slot is left out of the layers' choice.
// The 3 x 3 sprite reads but cannot be uploaded: its pixels are freed all the same (the
// sanitizer build's leak check sees them otherwise).
TEST_F(Smoke, SpriteThatFailsIsNamedOnceAndNoLayerTakesIt) {
    const std::string dir = testsupport::makeTempDir();
    const std::string missing = dir + "/absent.tga";
    const std::string odd = dir + "/three.tga";
    testsupport::run("convert -size 3x3 xc:'#ff800080' -type TrueColorAlpha -compress None " + odd);
    testing::internal::CaptureStdout();
    Fire fires[2];
    for (Fire& fire : fires) {
        for (const std::string& sprite : {missing, odd, std::string(SPRITES[1])})
            EXPECT_TRUE(fire.smoke.addTexture(sprite.c_str()));
    }
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "File not found - " + missing + "\nSides must be powers of two up to 1024 - " + odd + "\n");
    for (Fire& fire : fires) {
        EXPECT_EQ(fire.smoke.textureIndex, 3);
        EXPECT_EQ(fire.smoke.textureId[0], FXSmokeTrace::NO_SPRITE);
        EXPECT_EQ(fire.smoke.textureId[1], FXSmokeTrace::NO_SPRITE);
        EXPECT_TRUE(glIsTexture(GLuint(fire.smoke.textureId[2])));
        fire.drawFrames(10);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(fire.layer(k).textureId, 2);
    }
}

double stoppedClock() {
    return 1000.0;
}

// One layer of a white fire at opacity 0.9, filling the middle of the 64 x 64 window, on
// black, drawn as the living room draws its fires. Returns the frame's red levels.
std::vector<unsigned char> drawOneLayer(Fire& fire) {
    fire.smoke.clock = stoppedClock;
    fire.smoke.vCenter = {-0.5f, -0.5f, 0};
    fire.smoke.setExpand(0);
    fire.smoke.setDrift({0, 0, 0});
    fire.smoke.setColor(1, 1, 1);
    fire.smoke.setNumberOfLayers(1);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    fire.smoke.draw();  // born
    fire.layer(0).startTime = stoppedClock() - 0.45;
    fire.smoke.draw();  // aged to 0.9
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fire.smoke.draw();  // drawn at 0.9
    glPopAttrib();
    glFinish();
    std::vector<unsigned char> grey(64 * 64);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RED, GL_UNSIGNED_BYTE, grey.data());
    return grey;
}

// What the player sees: a soft puff from the sprites that loaded, never the solid square a
// layer without its picture would be; with no sprite at all, no smoke.
TEST_F(Smoke, FireWithoutSomeSpritesShowsPuffsNotSquares) {
    testsupport::ensureGLContext();
    const std::string dir = testsupport::makeTempDir();
    testing::internal::CaptureStdout();
    Fire some;
    some.smoke.addTexture((dir + "/gone1.tga").c_str());
    some.smoke.addTexture(SPRITES[1]);
    some.smoke.addTexture(SPRITES[2]);
    Fire none;
    for (const char* name : {"/gone1.tga", "/gone2.tga", "/gone3.tga"})
        none.smoke.addTexture((dir + name).c_str());
    testing::internal::GetCapturedStdout();

    // The layer covers pixels 16 to 47 both ways.
    const std::vector<unsigned char> puff = drawOneLayer(some);
    ASSERT_EQ(some.smoke.numberOfActiveLayers, 1);
    auto at = [](const std::vector<unsigned char>& frame, int x, int y) {
        return int(frame[size_t(y) * 64 + x]);
    };
    EXPECT_GT(at(puff, 32, 32), 100) << "the puff's middle";
    for (auto [x, y] : {std::pair{17, 17}, {46, 17}, {17, 46}, {46, 46}})
        EXPECT_LT(at(puff, x, y), 8) << "corner " << x << "," << y;

    const std::vector<unsigned char> nothing = drawOneLayer(none);
    ASSERT_EQ(none.smoke.numberOfActiveLayers, 1);
    EXPECT_EQ(std::count(nothing.begin(), nothing.end(), 0), 64 * 64);
}

// --- The lists' bounds -----------------------------------------------------------------

TEST_F(Smoke, TexturesBeyondTheListAreRefusedWithoutTakingAName) {
    FXSmokeTrace smoke({0, 0, 0});
    for (const char* sprite : SPRITES) EXPECT_TRUE(smoke.addTexture(sprite));
    EXPECT_EQ(smoke.textureIndex, 3);
    const GLuint before = nextTextureName();
    EXPECT_FALSE(smoke.addTexture(SPRITES[0]));
    EXPECT_EQ(nextTextureName(), before + 1);
    EXPECT_EQ(smoke.textureIndex, 3);

    // A shorter list keeps the next slot where it was: still no room.
    smoke.setNumberOfTextures(2);
    EXPECT_FALSE(smoke.addTexture(SPRITES[0]));
    EXPECT_EQ(smoke.textureIndex, 3);

    // A missing file still takes its slot; its sprite shows untextured.
    FXSmokeTrace other({0, 0, 0});
    EXPECT_TRUE(other.addTexture("data/worlds/livingRoom/no-such-sprite.tga"));
    EXPECT_EQ(other.textureIndex, 1);
}

TEST_F(Smoke, NoTexturesMeansNoNameAndUntexturedSprites) {
    for (int count : {0, -2}) {
        SCOPED_TRACE(count);
        Fire fire;
        fire.smoke.setNumberOfTextures(count);
        const GLuint before = nextTextureName();
        EXPECT_FALSE(fire.smoke.addTexture(SPRITES[0]));
        EXPECT_EQ(nextTextureName(), before + 1);
        glBindTexture(GL_TEXTURE_2D, before);
        fire.smoke.draw();
        EXPECT_EQ(fire.smoke.numberOfActiveLayers, 1);
        EXPECT_EQ(boundTexture(), 0);
    }
}

// Layers keep the slot they were born with; when the list is replaced by a shorter or an
// unfilled one, or its count claims more than it holds, they bind no texture.
TEST_F(Smoke, SlotsOutsideOrNeverFilledBindNoTexture) {
    Fire fire;
    for (const char* sprite : SPRITES) fire.smoke.addTexture(sprite);
    fire.drawFrames(10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_GE(fire.layer(k).textureId, 0);
        EXPECT_LT(fire.layer(k).textureId, 3);
    }
    EXPECT_GT(boundTexture(), 0);

    fire.smoke.setNumberOfTextures(1);  // slot 0 exists but was never filled
    fire.holdBirths();
    for (int k = 0; k < 10; ++k) {
        fire.smoke.draw();
        EXPECT_EQ(boundTexture(), 0);
    }

    // A count larger than the list: births pick slots the list does not have.
    fire.smoke.numberOfTextures = 50;
    fire.smoke.setNumberOfLayers(40);
    for (int k = 0; k < 40; ++k) {
        fire.drawFrames(1);  // the newest layer is drawn last
        EXPECT_EQ(boundTexture(), 0);
    }
    EXPECT_EQ(fire.smoke.numberOfActiveLayers, 40);
}

// A new pool releases the layers of the old one (the sanitizer build sees any leak) and
// starts empty; births then stop at its size, even if the count claims more.
TEST_F(Smoke, NewPoolStartsEmptyAndHoldsNoMoreThanItsSize) {
    Fire fire;
    fire.drawFrames(5);
    ASSERT_EQ(fire.smoke.numberOfActiveLayers, 5);
    fire.smoke.setNumberOfLayers(2);
    EXPECT_EQ(fire.smoke.numberOfActiveLayers, 0);
    fire.smoke.numberOfLayers = 100;
    fire.drawFrames(6);
    EXPECT_EQ(fire.smoke.numberOfActiveLayers, 2);

    for (int layers : {0, -3}) {
        fire.smoke.setNumberOfLayers(layers);
        fire.drawFrames(1);
        EXPECT_EQ(fire.smoke.numberOfActiveLayers, 0);
    }
    EXPECT_DOUBLE_EQ(fire.smoke.creationInterval, 0.25);  // from the pool of 2
}

}  // namespace
