// A model file that is missing or malformed ends the process with status 1 and a message:
// the board cannot be set up without its pieces.
#include "mlkLoad.h"

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model_text.h"
#include "test_files.h"

namespace {

using Outcome = testsupport::ChildOutcome;

// Runs mlkLoad in a child process and collects its exit status and standard output.
Outcome loadInChild(const std::string& path, bool unprivileged = false) {
    return testsupport::runInChild(
        [&] {
            unsigned int list = 0;
            mlkLoad(list, const_cast<char*>(path.c_str()));
        },
        unprivileged);
}

TEST(ModelExit, MissingFile) {
    const Outcome o = loadInChild("data/no-such-model.txt");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "File Not Found : data/no-such-model.txt\n");
}

// A name that is there but no file to read says what it is, not that its text ended early.
TEST(ModelExit, FileThatCannotBeReadSaysWhy) {
    const std::string dir = testsupport::makeTempDir();
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/folder.txt").c_str(), 0755), 0);
    ASSERT_EQ(symlink("loop.txt", (dir + "/loop.txt").c_str()), 0);
    testsupport::writeText(dir + "/locked.txt", "a model nobody may read\n");
    ASSERT_EQ(chmod((dir + "/locked.txt").c_str(), 0), 0);
    const struct {
        const char* name;
        bool unprivileged;  // root reads any file: the refusal is met by an ordinary user
        const char* said;
    } cases[] = {
        {"folder.txt", false, "File is a directory"},
        {"loop.txt", false, "File not readable (Too many levels of symbolic links)"},
        {"locked.txt", true, "File not readable (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        const Outcome o = loadInChild(path, c.unprivileged);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, std::string(c.said) + " : " + path + "\n");
    }
}

// A directory too long for any texture path in it is refused at the first texture line.
TEST(ModelExit, TexturePathFromALongDirectory) {
    const std::string dir = testsupport::makeTempDir() + "/" + std::string(40, 'd');
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string path = dir + "/textured.txt";
    testsupport::ModelMesh mesh;
    mesh.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
    mesh.triangles = {{0, 1, 2}};
    testsupport::writeText(path, testsupport::modelText({mesh}, {testsupport::ModelMaterial()}));
    const Outcome o = loadInChild(path);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Malformed model file : " + path +
                         " : line 24: texture path longer than 31 characters\n");
}

TEST(ModelExit, MalformedFileNamesFileAndLine) {
    const std::string dir = testsupport::makeTempDir();
    testsupport::ModelMesh mesh;
    mesh.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
    mesh.triangles = {{0, 1, 7}};
    const std::string path = dir + "/broken.txt";
    testsupport::writeText(path, testsupport::modelText({mesh}, {testsupport::ModelMaterial()}));
    const Outcome o = loadInChild(path);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out,
              "Malformed model file : " + path + " : line 14: vertex index 7 out of range\n");
}

}  // namespace
