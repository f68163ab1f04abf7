// The menu's font at start-up: without it the game has no menu text and no status lines, so a
// font that is missing, a folder, unreadable or damaged ends the game with status 1 and the
// file's name, as a missing piece model does. Each start runs in a child process that has no
// GL context (the font is read into memory, never into a texture).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuState.h"
#include "test_files.h"

namespace {

const char FONT[] = "data/ascii-glow.tga";

TEST(FontAtStartUp, UnusableFontEndsTheStartNamingTheFile) {
    // The game's own font, and ImageMagick's pictures of what a font must not be.
    const std::vector<unsigned char> font = testsupport::readBytes(FONT);
    ASSERT_GT(font.size(), 18u);
    const std::vector<unsigned char> half(font.begin(), font.begin() + font.size() / 2);
    const struct {
        const char* name;
        const char* make;  // shell command run in data/
        bool unprivileged;
        const char* said;  // before " - data/ascii-glow.tga\n"; "" for a start that goes on
    } cases[] = {
        {"the game's font", "cp ../own.tga ascii-glow.tga", false, ""},
        {"missing", "true", false, "File not found"},
        {"a folder", "mkdir ascii-glow.tga", false, "File is a directory"},
        {"cut short", "cp ../half.tga ascii-glow.tga", false, "File is truncated"},
        {"locked", "cp ../own.tga ascii-glow.tga && chmod 0 ascii-glow.tga", true,
         "File not readable (Permission denied)"},
        {"colour-mapped", "convert -size 768x176 plasma: -type Palette ascii-glow.tga", false,
         "8-bit colour no longer supported"},
        {"cells too small", "convert -size 128x128 xc:gray -type Grayscale ascii-glow.tga", false,
         "Font picture too small for its 32 x 8 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testsupport::makeTempDir();
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        testsupport::writeBytes(dir + "/own.tga", font);
        testsupport::writeBytes(dir + "/half.tga", half);
        testsupport::run("mkdir " + dir + "/data && cd " + dir + "/data && " + c.make);
        const testsupport::ChildOutcome o = testsupport::runInChild(
            [&] {
                if (chdir(dir.c_str()) != 0) _exit(126);
                menu_loadFont();
                std::printf("cells %d x %d\n", menu_char_width, menu_char_height);
            },
            c.unprivileged);
        if (*c.said == '\0') {
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.out, "cells 24 x 22\n");
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.out, std::string(c.said) + " - " + FONT + "\n");
        }
    }
}

}  // namespace
