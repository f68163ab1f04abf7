// Opening the game's data files: the real reason one cannot be read (not found, a directory,
// refused by the system), and the start-up check of the data folder, which names the working
// directory it looked in.
#include "dataFile.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

using testsupport::runInChild;

// A scratch directory an unprivileged child may enter, holding every kind of name.
std::string makeNames() {
    const std::string dir = testsupport::makeTempDir();
    EXPECT_EQ(chmod(dir.c_str(), 0755), 0);
    testsupport::writeText(dir + "/file.tga", "abc");
    testsupport::writeText(dir + "/locked.tga", "abc");
    EXPECT_EQ(chmod((dir + "/locked.tga").c_str(), 0), 0);
    EXPECT_EQ(mkdir((dir + "/folder.tga").c_str(), 0755), 0);
    EXPECT_EQ(symlink("nowhere.tga", (dir + "/dangling.tga").c_str()), 0);
    EXPECT_EQ(symlink("loop.tga", (dir + "/loop.tga").c_str()), 0);
    return dir;
}

// What opening the name says, as "reason|contents" (contents read when it opened).
std::string openAndSay(const std::string& path, const char* mode) {
    DataFileStatus why = {DATA_FILE_UNREADABLE, -1};
    FILE* file = dataFileOpen(path.c_str(), mode, &why);
    std::string said = dataFileReason(why);
    if ((file != nullptr) != (why.problem == DATA_FILE_OK)) said += " (result and status disagree)";
    if (file != nullptr) {
        char buf[16] = "";
        said += "|" + std::string(buf, std::fread(buf, 1, sizeof buf, file));
        std::fclose(file);
    }
    return said;
}

TEST(DataFile, SaysWhyAFileCannotBeRead) {
    const std::string dir = makeNames();
    const struct {
        const char* name;
        bool unprivileged;  // the refusal is only one for a user who is not root
        const char* said;
    } cases[] = {
        {"file.tga", false, "|abc"},
        {"missing.tga", false, "File not found"},
        {"nofolder/file.tga", false, "File not found"},
        {"file.tga/inside.tga", false, "File not found"},  // a file where a folder should be
        {"dangling.tga", false, "File not found"},
        {"folder.tga", false, "File is a directory"},
        {"loop.tga", false, "File not readable (Too many levels of symbolic links)"},
        {"locked.tga", true, "File not readable (Permission denied)"},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"r", "rb"}) {
            SCOPED_TRACE(std::string(c.name) + " " + mode +
                         (c.unprivileged ? " unprivileged" : ""));
            const std::string path = dir + "/" + c.name;
            const testsupport::ChildOutcome o = runInChild(
                [&] { std::fputs(openAndSay(path, mode).c_str(), stdout); }, c.unprivileged);
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.out, c.said);
        }
    }
}

// Started elsewhere than where its data folder is, the game ends before a window opens.
TEST(DataFile, DataFolderMissingOrUnreadableEndsNamingTheWorkingDirectory) {
    const struct {
        const char* name;
        const char* make;  // a shell command run in the working directory, or ""
        bool unprivileged;
        int status;
        const char* said;  // before " : data (looked in DIR)\n"
    } cases[] = {
        {"present", "mkdir data", false, 0, ""},
        {"missing", "", false, 1, "Data folder not found"},
        {"dangling link", "ln -s elsewhere data", false, 1, "Data folder not found"},
        {"a file", "touch data", false, 1, "Data folder is not a directory"},
        {"locked", "mkdir -m 0 data", true, 1, "Data folder not readable (Permission denied)"},
        {"looping link", "ln -s data data", false, 1,
         "Data folder not readable (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testsupport::makeTempDir();
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        if (*c.make) testsupport::run("cd " + dir + " && " + c.make);
        const testsupport::ChildOutcome o = runInChild(
            [&] {
                if (chdir(dir.c_str()) != 0) _exit(126);
                dataFolderRequire("data");
            },
            c.unprivileged);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.status == 0 ? std::string()
                                       : std::string(c.said) + " : data (looked in " + dir + ")\n");
    }
}

}  // namespace
