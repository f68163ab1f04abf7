// Small file helpers shared by the tests: scratch directories, whole-file reads and
// writes, and running the external tools (ImageMagick) that write the test pictures.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The user the tests take to meet a refusal: root may read any file whatever its mode.
inline constexpr uid_t UNPRIVILEGED = 65534;

struct ChildOutcome {
    int status = -1;  // exit status, or 128 + the signal that ended the child
    std::string out;  // what it wrote on standard output
};

// Runs `body` in a child process (for what ends the process: the loaders' fatal paths) and
// collects its exit status and standard output; the child exits 0 if `body` returns. With
// `unprivileged`, a child of root first becomes an ordinary user, so that files the test
// has made unreadable are unreadable for it too (its directories must let that user in).
inline ChildOutcome runInChild(const std::function<void()>& body, bool unprivileged = false) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(UNPRIVILEGED) != 0 || setuid(UNPRIVILEGED) != 0))
            _exit(125);
        body();
        std::fflush(stdout);
        _exit(0);
    }
    close(pipeFds[1]);
    ChildOutcome outcome;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) outcome.out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace testsupport
