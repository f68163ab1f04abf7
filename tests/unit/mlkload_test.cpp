// The model loader: the display list made of a parsed model, drawn in a real GL context, and
// its cache (mlkparse_test checks the parser).
#include "mlkLoad.h"

#include <GL/gl.h>
#include <string>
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

}  // namespace
