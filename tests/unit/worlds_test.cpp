// The world registry and the four worlds, in a real GL context: names and start-up output,
// switching and the lights it leaves behind, the sky box in render and selection passes,
// and the state the living room restores after its fires.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "SpielFigur.h"
#include "default.h"
#include "gl_context.h"
#include "livingRoom.h"
#include "team.h"
#include "tgaload.h"
#include "valley.h"
#include "worlds.h"

namespace {

const int SIZE = 64;  // the test window
const char* const NAMES[4] = {"Somewhere in the Alps", "The Team", "Living Room", "The Dark Valey"};

// Stands in for a world to see what the registry calls on it and in which GL state.
struct Recorder : World {
    std::vector<std::string> calls;
    std::vector<SpielFigur*> died;
    bool lightingAtInit = false, light0AtInit = false, light1AtInit = false;
    SpielFigur** initList = nullptr;

    void draw(unsigned int mode) override { calls.push_back("draw " + std::to_string(mode)); }
    void figureDies(SpielFigur* figur) override { died.push_back(figur); }
    void animate(float tick) override { calls.push_back("animate " + std::to_string(tick)); }
    const char* name() override { return "Recorder"; }
    void init(SpielFigur** toteFiguren) override {
        calls.push_back("init");
        initList = toteFiguren;
        lightingAtInit = glIsEnabled(GL_LIGHTING);
        light0AtInit = glIsEnabled(GL_LIGHT0);
        light1AtInit = glIsEnabled(GL_LIGHT1);
    }
    void unload() override { calls.push_back("unload"); }
};

class WorldsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::ensureGLContext();
        if (worlds != nullptr) return;
        static SpielFigur pieces[32];
        static SpielFigur* table[32];
        for (int k = 0; k < 32; ++k) table[k] = &pieces[k];
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        testing::internal::CaptureStdout();
        // Kept for the whole run, as in the game: the worlds are never destroyed.
        worlds = new Worlds(table);
        startOutput = testing::internal::GetCapturedStdout();
        currentAtStart = worlds->currentWorld;
    }

    void SetUp() override {
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        worlds->resetDeadFigures();
        choose(0);
    }

    // Switches quietly; returns what was printed.
    static std::string choose(int i) {
        testing::internal::CaptureStdout();
        worlds->chooseWorld(i);
        return testing::internal::GetCapturedStdout();
    }

    static Worlds* worlds;
    static std::string startOutput;
    static int currentAtStart;
};
Worlds* WorldsTest::worlds = nullptr;
std::string WorldsTest::startOutput;
int WorldsTest::currentAtStart = -2;

// Puts a recorder in place of world i for the lifetime of this object.
struct Substitute {
    Worlds* worlds;
    int index;
    World* kept;
    Recorder recorder;
    Substitute(Worlds* w, int i) : worlds(w), index(i), kept(w->theWorlds[i]) {
        w->theWorlds[i] = &recorder;
    }
    ~Substitute() { worlds->theWorlds[index] = kept; }
};

std::vector<float> lightValue(GLenum light, GLenum what) {
    std::vector<float> v(4);
    glGetLightfv(light, what, v.data());
    return v;
}

std::vector<float> ambientValue() {
    std::vector<float> v(4);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v.data());
    return v;
}

std::vector<float> grey(float level) {
    return {level, level, level, 1};
}

void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << "component " << k;
}

const std::vector<float> POS1 = {-5, 2.5f, 1, 1};
const std::vector<float> POS2 = {1, 4, 10.5f, 1};

// --- The registry ----------------------------------------------------------------------

TEST_F(WorldsTest, StartsWithFourNamedWorldsAndTheAlpsCurrent) {
    EXPECT_EQ(startOutput, "Loading Worlds .... done.\nUsing world: \"Somewhere in the Alps\"\n");
    EXPECT_EQ(currentAtStart, 0);
    EXPECT_EQ(worlds->availableWorlds(), 4);
    EXPECT_EQ(worlds->num_worlds, 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(worlds->worldName(i), NAMES[i]);
    EXPECT_STREQ(worlds->currentWorldName(), NAMES[0]);

    // The classes sit at their indices, each with its own sky picture.
    EXPECT_STREQ(static_cast<Default*>(worlds->theWorlds[0])->skymap(),
                 "data/worlds/default/sky-sky.tga");
    EXPECT_STREQ(static_cast<Team*>(worlds->theWorlds[1])->skymap(),
                 "data/worlds/team/sky-sky.tga");
    EXPECT_STREQ(static_cast<livingRoom*>(worlds->theWorlds[2])->skymap(),
                 "data/worlds/livingRoom/sky-sky.tga");
    EXPECT_STREQ(static_cast<Valley*>(worlds->theWorlds[3])->skymap(),
                 "data/worlds/valley/Top01.tga");
}

TEST_F(WorldsTest, SwitchingPrintsTheNewWorld) {
    for (int i : {2, 3, 1, 0}) {
        EXPECT_EQ(choose(i), "Using world: \"" + std::string(NAMES[i]) + "\"\n");
        EXPECT_EQ(worlds->currentWorld, i);
        EXPECT_STREQ(worlds->currentWorldName(), NAMES[i]);
    }
}

TEST_F(WorldsTest, IndicesOutsideTheRegistryAreIgnored) {
    for (int bad : {-1, 4, 5, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(worlds->worldName(bad), nullptr);
        EXPECT_EQ(choose(bad), "");
        EXPECT_EQ(worlds->currentWorld, 0);
        // Default's unload did not run: its light is still on.
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    }
}

TEST_F(WorldsTest, DrawingAndAnimationGoToTheCurrentWorldOnly) {
    Substitute current(worlds, 1), other(worlds, 2);
    choose(1);
    worlds->draw(GL_SELECT);
    worlds->animate(0.5f);
    worlds->draw(GL_RENDER);
    const std::vector<std::string> want = {"init", "draw " + std::to_string(GL_SELECT),
                                           "animate 0.500000", "draw " + std::to_string(GL_RENDER)};
    EXPECT_EQ(current.recorder.calls, want);
    EXPECT_TRUE(other.recorder.calls.empty());
}

TEST_F(WorldsTest, CapturedPiecesAreListedInOrderUntilReset) {
    SpielFigur a, b, c;
    Substitute current(worlds, 1);
    choose(1);
    worlds->figureDies(nullptr);
    EXPECT_EQ(worlds->anz_toteFiguren, 0);
    EXPECT_EQ(worlds->toteFiguren, nullptr);
    EXPECT_TRUE(current.recorder.died.empty());

    worlds->figureDies(&a);
    worlds->figureDies(&b);
    ASSERT_EQ(worlds->anz_toteFiguren, 2);
    EXPECT_EQ(worlds->toteFiguren[0], &a);
    EXPECT_EQ(worlds->toteFiguren[1], &b);
    EXPECT_EQ(current.recorder.died, (std::vector<SpielFigur*>{&a, &b}));

    // The next world to become current gets the list.
    choose(1);
    EXPECT_EQ(current.recorder.initList, worlds->toteFiguren);

    worlds->resetDeadFigures();
    EXPECT_EQ(worlds->anz_toteFiguren, 0);
    EXPECT_EQ(worlds->toteFiguren, nullptr);
    worlds->figureDies(&c);
    ASSERT_EQ(worlds->anz_toteFiguren, 1);
    EXPECT_EQ(worlds->toteFiguren[0], &c);
}

TEST_F(WorldsTest, ChoosingTheCurrentWorldAgainUnloadsAndInitsIt) {
    Substitute current(worlds, 1);
    choose(1);
    choose(1);
    EXPECT_EQ(current.recorder.calls, (std::vector<std::string>{"init", "unload", "init"}));
}

// --- Lights ----------------------------------------------------------------------------

TEST_F(WorldsTest, EachWorldSetsItsOwnLights) {
    struct Case {
        int world;
        float ambient, diffuse;
        bool light1;
    };
    const Case cases[] = {{0, 0.8f, 0.6f, false},
                          {1, 0.1f, 0.7f, true},
                          {2, 0.1f, 0.7f, true},
                          {3, 0.1f, 0.7f, true}};
    const std::vector<float> marker = {0.25f, 0.5f, 0.75f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(NAMES[c.world]);
        choose(1);
        glDisable(GL_LIGHT1);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, marker.data());
        choose(c.world);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        expectNear(ambientValue(), grey(c.ambient));
        expectNear(lightValue(GL_LIGHT0, GL_DIFFUSE), grey(c.diffuse));
        expectNear(lightValue(GL_LIGHT0, GL_POSITION), POS1);
        // Only the diffuse colour is set: the lights keep GL's black ambient.
        expectNear(lightValue(GL_LIGHT0, GL_AMBIENT), {0, 0, 0, 1});
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHT1)), c.light1);
        if (c.light1) {
            expectNear(lightValue(GL_LIGHT1, GL_DIFFUSE), grey(c.diffuse));
            expectNear(lightValue(GL_LIGHT1, GL_POSITION), POS2);
        } else {
            expectNear(lightValue(GL_LIGHT1, GL_DIFFUSE), marker);
        }
    }
}

// The positions are fixed in the modelview matrix current at the switch, not per frame.
TEST_F(WorldsTest, LightPositionsFollowTheMatrixAtTheSwitch) {
    glTranslatef(0, 0, -10);
    choose(1);
    glLoadIdentity();
    expectNear(lightValue(GL_LIGHT0, GL_POSITION), {-5, 2.5f, -9, 1});
    expectNear(lightValue(GL_LIGHT1, GL_POSITION), {1, 4, 0.5f, 1});
}

// Only the Alps switch their light off when left; the others leave both lamps burning, so
// after the valley the Alps show with the valley's second lamp still on.
TEST_F(WorldsTest, OnlyTheAlpsUndoTheirLightingWhenLeft) {
    for (int from = 0; from < 4; ++from) {
        SCOPED_TRACE(NAMES[from]);
        const int to = from == 1 ? 2 : 1;
        choose(from);
        Substitute next(worlds, to);
        choose(to);
        EXPECT_EQ(next.recorder.lightingAtInit, from != 0);
        EXPECT_EQ(next.recorder.light0AtInit, from != 0);
        if (from != 0) {
            EXPECT_TRUE(next.recorder.light1AtInit);
        }
    }

    choose(3);
    choose(0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    expectNear(lightValue(GL_LIGHT1, GL_DIFFUSE), grey(0.7f));
    expectNear(lightValue(GL_LIGHT1, GL_POSITION), POS2);

    choose(0);
    choose(1);  // the Alps' unload, then the team's init
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
}

// --- The sky box -----------------------------------------------------------------------

// Looks from the centre of the box along dir with a 90 degree view that just covers a face.
void lookFromCentre(const float dir[3], const float up[3]) {
    gluPerspective(90, 1, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, dir[0], dir[1], dir[2], up[0], up[1], up[2]);
}

struct Hit {
    std::vector<GLuint> names;
};

// Draws the current world in a selection pass through a few pixels at the window's centre,
// with the names the caller pushed first; returns the hit records.
std::vector<Hit> pickHits(Worlds* worlds, unsigned int mode, const float dir[3], const float up[3],
                          const std::vector<GLuint>& outer) {
    GLuint buffer[512];
    glSelectBuffer(512, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    for (GLuint n : outer) glPushName(n);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint viewport[4] = {0, 0, SIZE, SIZE};
    gluPickMatrix(SIZE / 2, SIZE / 2, 4, 4, viewport);
    lookFromCentre(dir, up);
    worlds->draw(mode);
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<Hit> hits;
    GLuint* p = buffer;
    for (GLint h = 0; h < count; ++h) {
        const GLuint names = p[0];
        hits.push_back({std::vector<GLuint>(p + 3, p + 3 + names)});
        p += 3 + names;
    }
    return hits;
}

struct FaceView {
    GLuint name;
    float dir[3], up[3];
};
const FaceView FACE_VIEWS[6] = {
    {11, {0, 1, 0}, {0, 0, -1}}, {12, {0, -1, 0}, {0, 0, 1}}, {13, {0, 0, -1}, {0, 1, 0}},
    {14, {-1, 0, 0}, {0, 1, 0}}, {15, {1, 0, 0}, {0, 1, 0}},  {16, {0, 0, 1}, {0, 1, 0}},
};

// With back faces culled, as the game view draws, every face is seen from inside and carries
// its own name; the living room's smoke adds none.
TEST_F(WorldsTest, SelectionPassNamesEachFaceAndRenderPassNamesNone) {
    glEnable(GL_CULL_FACE);
    for (int w = 0; w < 4; ++w) {
        choose(w);
        for (const FaceView& face : FACE_VIEWS) {
            SCOPED_TRACE(std::string(NAMES[w]) + ", face " + std::to_string(face.name));
            const std::vector<Hit> hits = pickHits(worlds, GL_SELECT, face.dir, face.up, {});
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].names, std::vector<GLuint>{face.name});

            // Drawn for the screen, the box leaves the name stack as it found it.
            for (const Hit& hit : pickHits(worlds, GL_RENDER, face.dir, face.up, {99}))
                EXPECT_EQ(hit.names, std::vector<GLuint>{99});
        }
    }
}

// The game's camera at its lowest (distance 7.5, 45 degrees, below the board looking up):
// a click at the top of the window is on the sky overhead.
TEST_F(WorldsTest, ClickOnTheUpperSkyFromTheGameCameraHitsTheTop) {
    const double f = 7.5 * 0.5, polar = 45 * M_PI / 180;
    GLuint buffer[64];
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint viewport[4] = {0, 0, 640, 480};
    gluPickMatrix(320, 470, 2, 2, viewport);
    gluPerspective(60, 640.0 / 480.0, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -f * std::cos(polar), f * std::sin(polar), 0, 0, 0, 0, 1, 0);
    worlds->draw(GL_SELECT);
    ASSERT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(buffer[0], 1u);
    EXPECT_EQ(buffer[3], 11u);
}

// The window's pixels against the picture a texture holds at the mipmap level of the window's
// size (the box face fills the window), as mean absolute difference per channel.
double differenceFromTexture(const std::vector<unsigned char>& screen, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint level = 0, width = 0, height = 0;
    for (;; ++level) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width <= SIZE || width == 0) break;
    }
    EXPECT_EQ(width, SIZE);
    EXPECT_EQ(height, SIZE);
    std::vector<unsigned char> picture(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    // Looking along -x with y up, screen right is -z: s runs left to right, t top to bottom.
    double sum = 0;
    for (int j = 0; j < SIZE; ++j)
        for (int i = 0; i < SIZE; ++i) {
            const double s = 0.5 + ((i + 0.5) / SIZE - 0.5) / 1.01;
            const double t = 0.5 - ((j + 0.5) / SIZE - 0.5) / 1.01;
            const int ti = std::min(width - 1, int(s * width)),
                      tj = std::min(height - 1, int(t * height));
            for (int c = 0; c < 3; ++c)
                sum += std::fabs(double(screen[(size_t(j) * SIZE + i) * 3 + c]) -
                                 picture[(size_t(tj) * width + ti) * 3 + c]);
        }
    return sum / (SIZE * SIZE * 3);
}

TEST_F(WorldsTest, FaceAtMinusXShowsTheWorldsRightHandPicture) {
    struct Case {
        int world;
        const char* shown;  // at x = -1
        const char* other;  // at x = +1
    };
    const Case cases[] = {
        {0, "data/worlds/default/sky-right.tga", "data/worlds/default/sky-left.tga"},
        {1, "data/worlds/team/sky-left.tga", "data/worlds/team/sky-right.tga"},
        {2, "data/worlds/livingRoom/sky-left.tga", "data/worlds/livingRoom/sky-right.tga"},
        {3, "data/worlds/valley/Right01.tga", "data/worlds/valley/Left01.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The cache hands back the very texture the world loaded from that file.
        const GLuint shown = tgaLoadAndBind(const_cast<char*>(c.shown), tgaFREE_DATA);
        const GLuint other = tgaLoadAndBind(const_cast<char*>(c.other), tgaFREE_DATA);

        choose(c.world);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        lookFromCentre(FACE_VIEWS[3].dir, FACE_VIEWS[3].up);
        worlds->draw(GL_RENDER);
        glFinish();
        std::vector<unsigned char> screen(SIZE * SIZE * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, screen.data());
        glDisable(GL_TEXTURE_2D);

        const double toShown = differenceFromTexture(screen, shown);
        const double toOther = differenceFromTexture(screen, other);
        EXPECT_LT(toShown, 12.0);
        EXPECT_GT(toOther, 2 * toShown);
    }
}

TEST_F(WorldsTest, DrawingLeavesLightingOnAndTheDepthTestAndBufferAsTheyWere) {
    for (int w = 0; w < 4; ++w) {
        choose(w);
        for (bool before : {false, true}) {
            SCOPED_TRACE(std::string(NAMES[w]) +
                         (before ? ", lit and depth-tested before" : ", neither before"));
            if (before) {
                glEnable(GL_LIGHTING);
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_LIGHTING);
                glDisable(GL_DEPTH_TEST);
            }
            glEnable(GL_COLOR_MATERIAL);
            glClearDepth(1.0);
            glClear(GL_DEPTH_BUFFER_BIT);
            worlds->draw(GL_RENDER);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), before);
            // The Alps turn colour material off for what is drawn after them.
            EXPECT_EQ(bool(glIsEnabled(GL_COLOR_MATERIAL)), w != 0);
            // The box is the backdrop: what is drawn after it is never hidden by it.
            GLfloat depth = 0;
            glReadPixels(SIZE / 2, SIZE / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
            EXPECT_EQ(depth, 1.0f);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
}

// The fires change blending, colour material, depth test, texturing, lighting and the
// colour; all of it is back as it was, whichever way it was.
TEST_F(WorldsTest, LivingRoomRestoresTheStateAroundItsFires) {
    const GLenum caps[] = {GL_BLEND, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_TEXTURE_2D};
    choose(2);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "all on" : "all off");
        for (GLenum cap : caps) on ? glEnable(cap) : glDisable(cap);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
        worlds->draw(GL_RENDER);
        for (GLenum cap : caps) EXPECT_EQ(bool(glIsEnabled(cap)), on) << "capability " << cap;
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // as the box leaves it
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE);
        std::vector<float> colour(4);
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        expectNear(colour, {0.2f, 0.4f, 0.6f, 0.8f});
    }
    for (GLenum cap : caps) glDisable(cap);
    glBlendFunc(GL_ONE, GL_ZERO);
}

}  // namespace
