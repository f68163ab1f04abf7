// The model loader: the display list made of a parsed model, drawn in a real GL context, and
// its cache (mlkparse_test checks the parser).
#include "mlkLoad.h"

#include <GL/gl.h>
#include <string>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "gl_context.h"
#include "model_text.h"
#include "test_files.h"

using testsupport::ModelMaterial;
using testsupport::ModelMesh;
using testsupport::modelText;

namespace {

class ModelList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureGLContext(); }
};

// A textured square drawn through its list shows its texture; the list turns texturing off
// afterwards; a second request is served from the cache without reading the file.
TEST_F(ModelList, DrawsTheModelAndCachesItsList) {
    const std::string dir = testsupport::makeTempDir();
    testsupport::run("convert -size 8x8 xc:'#ff2000' -type TrueColor " + dir + "/r.tga");
    ModelMesh square;
    square.vertices = {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
    square.triangles = {{0, 1, 2}, {0, 2, 3}};
    ModelMaterial mat;
    mat.texture = "r.tga";  // the path must stay within 31 characters
    const std::string path = dir + "/square.txt";
    testsupport::writeText(path, modelText({square}, {mat}));

    unsigned int list = 0;
    mlkLoad(list, const_cast<char*>(path.c_str()));
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(glIsList(list));

    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.1f, 0.2f, 0.3f);
    glCallList(list);
    glFinish();
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 255, 2);
    EXPECT_NEAR(pixel[1], 0x20, 2);
    EXPECT_NEAR(pixel[2], 0, 2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 0.1f, 1e-3f);  // restored by the list

    std::remove(path.c_str());
    unsigned int again = 0;
    mlkLoad(again, const_cast<char*>(path.c_str()));
    EXPECT_EQ(again, list);
}

// A model that names no texture loads from a directory of any length: only a texture path
// built from the directory must fit.
TEST_F(ModelList, LongDirectoryWithoutTextures) {
    const std::string dir = testsupport::makeTempDir() + "/" + std::string(40, 'd');
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string path = dir + "/empty.txt";
    testsupport::writeText(path, modelText({}, {}));
    unsigned int list = 0;
    mlkLoad(list, const_cast<char*>(path.c_str()));
    EXPECT_TRUE(glIsList(list));
}

// Pieces of one material are drawn with it set once (mlkBeginPlain), from the lists of their
// triangles alone: lit, coloured and textured as their own lists draw them, leaving the state
// as the lists leave it; a model of two materials has no such list.
TEST_F(ModelList, TrianglesAloneInTheirMaterialDrawAsTheWholeList) {
    const std::string dir = testsupport::makeTempDir();
    testsupport::run("convert -size 8x8 xc:'#ff2000' -type TrueColor " + dir + "/r.tga");
    testsupport::run("convert -size 8x8 xc:'#20c0ff' -type TrueColor " + dir + "/b.tga");
    ModelMesh square;
    square.vertices = {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
    square.triangles = {{0, 1, 2}, {0, 2, 3}};
    ModelMesh upper = square;  // the upper half of the square again, in the other material
    upper.material = 1;
    upper.triangles = {{3, 1, 2}};
    ModelMaterial red, blue;
    red.texture = "r.tga";
    red.diffuse = "1 0.5 1";
    red.emission = "0.1 0 0";
    blue.texture = "b.tga";
    blue.emission = "0 0 0.2";
    const std::string redPath = dir + "/red.txt", bluePath = dir + "/blue.txt";
    const std::string twoPath = dir + "/two.txt";
    testsupport::writeText(redPath, modelText({square}, {red}));
    testsupport::writeText(bluePath, modelText({square}, {blue}));
    testsupport::writeText(twoPath, modelText({square, upper}, {red, blue}));
    unsigned int redList = 0, blueList = 0, twoList = 0;
    mlkLoad(redList, const_cast<char*>(redPath.c_str()));
    mlkLoad(blueList, const_cast<char*>(bluePath.c_str()));
    mlkLoad(twoList, const_cast<char*>(twoPath.c_str()));
    mlkPlain_t redPlain, bluePlain, twoPlain;
    ASSERT_TRUE(mlkListPlain(redList, &redPlain));
    ASSERT_TRUE(mlkListPlain(blueList, &bluePlain));
    EXPECT_FALSE(mlkListPlain(twoList, &twoPlain));
    EXPECT_FALSE(mlkListPlain(redList + blueList + twoList + 100, &twoPlain));

    struct After {
        std::vector<unsigned char> pixels;
        GLboolean texturing;
        GLint bound;
        GLfloat emission[4], colour[4];
    };
    // Three small squares side by side, lit by one lamp: red, red, blue.
    auto draw = [&](bool plain) {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.1f, 0.2f, 0.3f);
        const GLfloat none[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT, GL_EMISSION, none);
        const unsigned int lists[3] = {redList, redList, blueList};
        const mlkPlain_t* plains[3] = {&redPlain, &redPlain, &bluePlain};
        for (int i = 0; i < 3; ++i) {
            glPushMatrix();
            glTranslatef(-0.66f + 0.66f * float(i), 0, 0);
            glScalef(0.3f, 0.3f, 0.3f);
            if (!plain) {
                glCallList(lists[i]);
            } else {
                if (i == 0 || plains[i] != plains[i - 1]) {
                    if (i > 0) mlkEndPlain();
                    mlkBeginPlain(*plains[i]);
                }
                glCallList(plains[i]->geometry);
            }
            glPopMatrix();
        }
        if (plain) mlkEndPlain();
        glFinish();
        After a;
        a.pixels.resize(64 * 64 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, a.pixels.data());
        a.texturing = glIsEnabled(GL_TEXTURE_2D);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &a.bound);
        glGetMaterialfv(GL_FRONT, GL_EMISSION, a.emission);
        glGetFloatv(GL_CURRENT_COLOR, a.colour);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        return a;
    };
    const After whole = draw(false), plain = draw(true);
    EXPECT_TRUE(whole.pixels == plain.pixels);
    // The squares show: the middle one red through its texture, the right one blue.
    const unsigned char* middle = &whole.pixels[(32 * 64 + 32) * 4];
    const unsigned char* right = &whole.pixels[(32 * 64 + 53) * 4];
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[2], 60);
    EXPECT_GT(right[2], 100);
    EXPECT_LT(right[0], 60);
    EXPECT_EQ(whole.texturing, GL_FALSE);
    EXPECT_EQ(plain.texturing, GL_FALSE);
    EXPECT_EQ(plain.bound, whole.bound);
    EXPECT_EQ(GLuint(plain.bound), bluePlain.texture);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(plain.emission[c], whole.emission[c]);
        EXPECT_EQ(plain.colour[c], whole.colour[c]);
    }
    EXPECT_NEAR(plain.emission[2], 0.2f, 1e-6f);
    EXPECT_NEAR(plain.colour[0], 0.1f, 1e-3f);
}

}  // namespace
