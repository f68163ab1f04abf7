// Reading a peer's message: exactly "reset", or exactly a move of four plain numbers on the
// board; everything else is refused with a reason. And the escaped form of what arrived.
#include <gtest/gtest.h>

#include <string>

#include "NetMessage.h"

namespace {

netMessage_t parse(const std::string& text) {
    return netParseMessage(text.data(), text.size());
}

}  // namespace

TEST(NetMessage, MovesOnTheBoardAndReset) {
    struct Case {
        std::string text;
        int vonX, vonY, nachX, nachY;
    } moves[] = {{"5;2-6;2", 5, 2, 6, 2},
                 {"15;7-14;7", 15, 7, 14, 7},
                 {"0;0-0;0", 0, 0, 0, 0},
                 {"10;3-8;3", 10, 3, 8, 3}};
    for (const Case& c : moves) {
        const netMessage_t m = parse(c.text);
        ASSERT_EQ(m.kind, NET_MOVE) << c.text;
        EXPECT_EQ(m.vonX, c.vonX);
        EXPECT_EQ(m.vonY, c.vonY);
        EXPECT_EQ(m.nachX, c.nachX);
        EXPECT_EQ(m.nachY, c.nachY);
        EXPECT_EQ(m.reason, nullptr);
    }
    EXPECT_EQ(parse("reset").kind, NET_RESET);
}

TEST(NetMessage, EverythingElseIsRefusedWithAReason) {
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"16;0-0;0", "column outside the board"},
        {"0;0-99;0", "column outside the board"},
        {"0;8-0;0", "row outside the board"},
        {"1;2-3;9", "row outside the board"},
        {"-1;2-6;2", "not a move or \"reset\""},
        {"+5;2-6;2", "not a move or \"reset\""},
        {" 5;2-6;2", "not a move or \"reset\""},
        {"5; 2-6;2", "not a move or \"reset\""},
        {"05;2-6;2", "not a move or \"reset\""},
        {"5;2-6;2 ", "not a move or \"reset\""},
        {"5;2-6;2\n", "not a move or \"reset\""},
        {"5;2-6", "not a move or \"reset\""},
        {"5;2-", "not a move or \"reset\""},
        {"5,2-6,2", "not a move or \"reset\""},
        {"rese", "not a move or \"reset\""},
        {"RESET", "not a move or \"reset\""},
        {"reset ", "not a move or \"reset\""},
        {"resetreset", "too long for a move"},
        {"5;2-6;2reset", "too long for a move"},
        {"5;2-6;25;2-6;2", "too long for a move"},
        {"123;2-6;2", "not a move or \"reset\""},
        {std::string("5;2-6;2\0", 8), "holds a NUL byte"},
        {std::string("reset\0", 6), "holds a NUL byte"},
        {std::string(200, '7'), "too long for a move"},
        {"\xff\xfe;2-6;2", "not a move or \"reset\""},
    };
    for (const Case& c : cases) {
        const netMessage_t m = parse(c.text);
        EXPECT_EQ(m.kind, NET_INVALID) << c.text;
        EXPECT_STREQ(m.reason, c.reason) << c.text;
    }
}

TEST(NetMessage, WhatArrivedIsShownEscapedAndCut) {
    char out[32];
    const std::string binary("a\\b\x1b[2J\0\xff", 9);
    EXPECT_STREQ(netPrintable(binary.data(), binary.size(), out, sizeof out),
                 "a\\\\b\\x1b[2J\\x00\\xff");
    EXPECT_STREQ(netPrintable("5;2-6;2", 7, out, sizeof out), "5;2-6;2");
    const std::string longText(100, 'x');
    netPrintable(longText.data(), longText.size(), out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(28, 'x') + "...");
    char tiny[4];
    EXPECT_STREQ(netPrintable("\x01\x02", 2, tiny, sizeof tiny), "...");
}
