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

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs mlkLoad in a child process and collects its exit status and standard output.
Outcome loadInChild(const std::string& path) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        unsigned int list = 0;
        mlkLoad(list, const_cast<char*>(path.c_str()));
        _exit(0);
    }
    close(pipeFds[1]);
    Outcome outcome;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) outcome.out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

TEST(ModelExit, MissingFile) {
    const Outcome o = loadInChild("data/no-such-model.txt");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "File Not Found : data/no-such-model.txt\n");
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
