// Small file helpers shared by the tests: scratch directories, whole-file reads and
// writes, and running the external tools (ImageMagick) that write the test pictures.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

namespace detail {

struct TempDirs {
    pid_t owner = 0;
    std::vector<std::string> paths;
};

inline TempDirs& tempDirs() {
    static TempDirs dirs;
    return dirs;
}

// Only the process that made them removes them: a test's child that ends through exit()
// (the loaders' fatal paths) runs this too, while its parent still uses the directories.
inline void removeTempDirs() {
    TempDirs& dirs = tempDirs();
    if (getpid() != dirs.owner) return;
    std::error_code ignored;
    for (const std::string& path : dirs.paths) std::filesystem::remove_all(path, ignored);
}

}  // namespace detail

// A fresh directory below /tmp, one per call, removed with its contents when the test
// program ends (some tests write pictures of several megabytes).
inline std::string makeTempDir() {
    char pattern[] = "/tmp/quorvel-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    EXPECT_NE(dir, nullptr);
    if (dir == nullptr) return "/tmp";
    detail::TempDirs& dirs = detail::tempDirs();
    if (dirs.owner == 0) {
        dirs.owner = getpid();
        std::atexit(detail::removeTempDirs);
    }
    dirs.paths.push_back(dir);
    return dir;
}

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Runs a shell command and fails the test if it does not succeed.
inline void run(const std::string& command) {
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
}

}  // namespace testsupport
