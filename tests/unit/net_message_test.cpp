// Reading a peer's messages: exactly "reset", or exactly a move of four plain numbers on the
// board; everything else is refused with a reason. A stream cut anywhere into receives gives
// the same messages, and junk in a receive lets none of it through. And the escaped form of
// what arrived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

std::string text(const netMessage_t& m) {
    if (m.kind == NET_RESET) return "reset";
    char move[16];
    return netFormatMove(move, sizeof move, m.vonX, m.vonY, m.nachX, m.nachY);
}

// What each receive gave: its messages separated by blanks, or why it was ignored.
std::vector<std::string> splitAll(const std::vector<std::string>& receives, netTail_t& tail) {
    std::vector<std::string> got;
    for (const std::string& r : receives) {
        netSplit_t out;
        netSplitMessages(tail, r.data(), r.size(), out);
        std::string line = out.reason != nullptr ? std::string("ignored: ") + out.reason : "";
        for (size_t i = 0; i < out.count; ++i) line += (i > 0 ? " " : "") + text(out.messages[i]);
        got.push_back(line);
    }
    return got;
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

}  // namespace

TEST(NetMessage, AStreamIsSplitIntoItsMessagesWhereverItWasCut) {
    const std::string notAMessage = "ignored: not a move or \"reset\"";
    struct Case {
        std::vector<std::string> receives;
        std::vector<std::string> messages;  // per receive
        std::string tail;                   // kept after the last one
    } cases[] = {
        {{"5;2-6;2"}, {"5;2-6;2"}, ""},
        {{"5", ";2-6;2"}, {"", "5;2-6;2"}, ""},
        {{"1", "5", ";", "7", "-", "1", "4", ";", "7"},
         {"", "", "", "", "", "", "", "", "15;7-14;7"},
         ""},
        {{"res", "et"}, {"", "reset"}, ""},
        // Glued: a refused move and the legal one after it; a restart and the first move.
        {{"5;2-8;25;2-6;2"}, {"5;2-8;2 5;2-6;2"}, ""},
        {{"reset4;2-6;3"}, {"reset 4;2-6;3"}, ""},
        {{repeat("reset", 8)}, {"reset reset reset reset reset reset reset reset"}, ""},
        {{"5;2-6;213;"}, {"5;2-6;2"}, "13;"},
        {{"5;2-6;213;", "2-14;2re"}, {"5;2-6;2", "13;2-14;2"}, "re"},
        // A row is one digit: what follows the target row begins the next message.
        {{"5;2-6;12"}, {"5;2-6;1"}, "2"},
        // Junk anywhere discards the whole receive, a kept beginning with it; the messages
        // of earlier receives stand.
        {{"5;2-6;2x"}, {notAMessage}, ""},
        {{"x5;2-6;2"}, {notAMessage}, ""},
        {{"5;2-", "x"}, {"", notAMessage}, ""},
        {{"5;2-6;2", "junk", "4;2-6;3"}, {"5;2-6;2", notAMessage, "4;2-6;3"}, ""},
        {{"rese", "reset"}, {"", notAMessage}, ""},
        {{"reset "}, {notAMessage}, ""},
        {{"05;2-6;2"}, {notAMessage}, ""},
        {{"123;2-6;2"}, {notAMessage}, ""},
        {{"5;2-6;2-"}, {notAMessage}, ""},
        {{"16;2-6;2"}, {"ignored: column outside the board"}, ""},
        {{"1", "6;2-6;2"}, {"", "ignored: column outside the board"}, ""},
        {{"5;2-6;9"}, {"ignored: row outside the board"}, ""},
        {{"5;12-6;2"}, {"ignored: row outside the board"}, ""},
        {{std::string("5;2-6;2\0", 8)}, {"ignored: holds a NUL byte"}, ""},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& r : c.receives) all += "[" + r + "]";
        SCOPED_TRACE(all);
        netTail_t tail;
        tail.length = 0;
        EXPECT_EQ(splitAll(c.receives, tail), c.messages);
        EXPECT_EQ(std::string(tail.bytes, tail.length), c.tail);
    }
}

TEST(NetMessage, AFullReceiveOfMessagesIsReadWhole) {
    // 28 moves and the beginning of the 29th fill the 200 bytes of one receive.
    netTail_t tail;
    tail.length = 0;
    const std::string full = repeat("5;2-6;2", 28) + "15;7";
    ASSERT_EQ(full.size(), NET_READ_MAX);
    netSplit_t out;
    netSplitMessages(tail, full.data(), full.size(), out);
    EXPECT_EQ(out.reason, nullptr);
    EXPECT_EQ(out.count, 28u);
    EXPECT_EQ(std::string(tail.bytes, tail.length), "15;7");
    // The most a receive can complete: the kept move and 39 restarts.
    const std::string next = "-14;7" + repeat("reset", 39);
    netSplitMessages(tail, next.data(), next.size(), out);
    ASSERT_EQ(out.count, 40u);
    EXPECT_LE(out.count, NET_MAX_MESSAGES);
    EXPECT_EQ(text(out.messages[0]), "15;7-14;7");
    EXPECT_EQ(tail.length, 0u);
}

TEST(NetMessage, EveryMoveOnTheBoardIsWrittenAsItIsRead) {
    for (int vonX = 0; vonX < 16; ++vonX) {
        for (int vonY = 0; vonY < 8; ++vonY) {
            const int nachX = (vonX * 7 + 3) % 16, nachY = (vonY + 5) % 8;
            char written[16];
            netFormatMove(written, sizeof written, vonX, vonY, nachX, nachY);
            const netMessage_t m = netParseMessage(written, std::string(written).size());
            ASSERT_EQ(m.kind, NET_MOVE) << written;
            EXPECT_EQ(m.vonX, vonX);
            EXPECT_EQ(m.vonY, vonY);
            EXPECT_EQ(m.nachX, nachX);
            EXPECT_EQ(m.nachY, nachY);
            EXPECT_EQ(text(m), written);
        }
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
