// Reading the move exchange's messages strictly: a peer's text reaches the board only as
// four coordinates on the board, and a stream is cut into messages by their grammar alone.
#include "NetMessage.h"

#include <cstdio>
#include <cstring>

#include "constants.h"

namespace {

const char* const NOT_A_MESSAGE = "not a move or \"reset\"";

netMessage_t invalid(const char* reason) {
    netMessage_t m = {NET_INVALID, 0, 0, 0, 0, reason};
    return m;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the bytes from a position hold: a whole message, the beginning of one that the bytes
// end in, or something that no message begins with.
enum scanResult { SCAN_WHOLE, SCAN_UNFINISHED, SCAN_JUNK };

// Reads the message at [p, end) as far as the bytes go. Each step refuses a byte as soon as
// no message can go on with it, so an unfinished message is always the true beginning of
// one.
class Scanner {
public:
    Scanner(const char* p, const char* end) : start(p), p(p), end(end) {}

    scanResult scan(netMessage_t& m, size_t& used, const char*& reason) {
        m = invalid(nullptr);
        reason = NOT_A_MESSAGE;
        if (p == end) {
            used = 0;
            return SCAN_UNFINISHED;
        }
        scanResult r = *p == 'r' ? reset() : move(m, reason);
        used = size_t(p - start);
        if (r == SCAN_WHOLE) {
            m.kind = *start == 'r' ? NET_RESET : NET_MOVE;
            reason = nullptr;
        }
        return r;
    }

private:
    const char* start;
    const char* p;
    const char* end;

    scanResult reset() {
        for (const char* c = "reset"; *c != '\0'; ++c, ++p) {
            if (p == end) return SCAN_UNFINISHED;
            if (*p != *c) return SCAN_JUNK;
        }
        return SCAN_WHOLE;
    }

    scanResult move(netMessage_t& m, const char*& reason) {
        scanResult r;
        if ((r = column(m.vonX, reason)) != SCAN_WHOLE) return r;
        if ((r = literal(';')) != SCAN_WHOLE) return r;
        if ((r = row(m.vonY, reason)) != SCAN_WHOLE) return r;
        // The start row is followed by the dash; a second digit makes it a row of ten or
        // more. (After the target row a digit begins the next message.)
        if (p != end && isDigit(*p)) {
            reason = "row outside the board";
            return SCAN_JUNK;
        }
        if ((r = literal('-')) != SCAN_WHOLE) return r;
        if ((r = column(m.nachX, reason)) != SCAN_WHOLE) return r;
        if ((r = literal(';')) != SCAN_WHOLE) return r;
        return row(m.nachY, reason);
    }

    scanResult literal(char c) {
        if (p == end) return SCAN_UNFINISHED;
        if (*p != c) return SCAN_JUNK;
        ++p;
        return SCAN_WHOLE;
    }

    // A plain decimal number of one or two digits (no sign, no blank, no leading zero but
    // for 0 itself) below MAX_X, ended by the semicolon that must follow it.
    scanResult column(int& value, const char*& reason) {
        if (p == end) return SCAN_UNFINISHED;
        if (!isDigit(*p)) return SCAN_JUNK;
        value = *p++ - '0';
        if (value != 0 && p != end && isDigit(*p)) value = value * 10 + (*p++ - '0');
        if (value >= MAX_X) {
            reason = "column outside the board";
            return SCAN_JUNK;
        }
        if (p != end && isDigit(*p)) return SCAN_JUNK;  // 05, or three digits
        return SCAN_WHOLE;
    }

    // A row is one digit.
    scanResult row(int& value, const char*& reason) {
        if (p == end) return SCAN_UNFINISHED;
        if (!isDigit(*p)) return SCAN_JUNK;
        value = *p++ - '0';
        if (value >= MAX_Y) {
            reason = "row outside the board";
            return SCAN_JUNK;
        }
        return SCAN_WHOLE;
    }
};

}  // namespace

netMessage_t netParseMessage(const char* data, size_t length) {
    if (length == 0) return invalid("empty");
    if (std::memchr(data, '\0', length) != nullptr) return invalid("holds a NUL byte");
    if (length > NET_LONGEST_MESSAGE) return invalid("too long for a move");
    netMessage_t m;
    size_t used = 0;
    const char* reason = nullptr;
    if (Scanner(data, data + length).scan(m, used, reason) != SCAN_WHOLE) return invalid(reason);
    if (used != length) return invalid(NOT_A_MESSAGE);
    return m;
}

void netSplitMessages(netTail_t& tail, const char* data, size_t length, netSplit_t& out) {
    out.count = 0;
    out.reason = nullptr;
    if (length > NET_READ_MAX) {
        out.reason = "too long for one receive";
    } else if (std::memchr(data, '\0', length) != nullptr) {
        out.reason = "holds a NUL byte";
    }
    if (out.reason != nullptr) {
        tail.length = 0;
        return;
    }

    // The kept beginning and the new bytes, read as one stream. (A tail is always shorter
    // than a message; anything else is not one of ours.)
    if (tail.length >= NET_LONGEST_MESSAGE) tail.length = 0;
    char bytes[NET_LONGEST_MESSAGE - 1 + NET_READ_MAX];
    std::memcpy(bytes, tail.bytes, tail.length);
    std::memcpy(bytes + tail.length, data, length);
    const char* p = bytes;
    const char* const end = bytes + tail.length + length;
    tail.length = 0;

    while (p != end) {
        netMessage_t m;
        size_t used = 0;
        const char* reason = nullptr;
        const scanResult r = Scanner(p, end).scan(m, used, reason);
        if (r == SCAN_JUNK) {
            out.count = 0;
            out.reason = reason;
            return;
        }
        if (r == SCAN_UNFINISHED) {
            std::memcpy(tail.bytes, p, used);
            tail.length = used;
            return;
        }
        out.messages[out.count++] = m;
        p += used;
    }
}

char* netFormatMove(char* out, size_t size, int vonX, int vonY, int nachX, int nachY) {
    std::snprintf(out, size, "%d;%d-%d;%d", vonX, vonY, nachX, nachY);
    return out;
}

char* netPrintable(const char* data, size_t length, char* out, size_t size) {
    if (size == 0) return out;
    size_t at = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        char piece[5];
        if (c == '\\')
            std::snprintf(piece, sizeof piece, "\\\\");
        else if (c >= 32 && c < 127)
            std::snprintf(piece, sizeof piece, "%c", c);
        else
            std::snprintf(piece, sizeof piece, "\\x%02x", c);
        const size_t n = std::strlen(piece);
        // Room for this piece, and for "..." should more follow.
        if (at + n + (i + 1 < length ? 3 : 0) >= size) {
            if (at + 3 < size) {
                std::memcpy(out + at, "...", 3);
                at += 3;
            }
            break;
        }
        std::memcpy(out + at, piece, n);
        at += n;
    }
    out[at] = '\0';
    return out;
}
