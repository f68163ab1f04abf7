// Reading the move exchange's messages strictly: a peer's text reaches the board only as
// four coordinates on the board.
#include "NetMessage.h"

#include <cstdio>
#include <cstring>

#include "constants.h"

namespace {

// The longest message: two two-digit columns, two rows and the separators ("15;7-14;7").
const size_t LONGEST = 9;

netMessage_t invalid(const char* reason) {
    netMessage_t m = {NET_INVALID, 0, 0, 0, 0, reason};
    return m;
}

// A plain decimal number at *p (no sign, no blank, no leading zero but for 0 itself) of at
// most two digits, below `limit`; advances *p past it.
bool number(const char*& p, const char* end, int limit, int& value, const char*& reason) {
    if (p == end || *p < '0' || *p > '9') {
        reason = "not a move or \"reset\"";
        return false;
    }
    value = 0;
    const char* start = p;
    while (p != end && *p >= '0' && *p <= '9') {
        if (p - start == 2 || (p - start == 1 && *start == '0')) {
            reason = "not a move or \"reset\"";
            return false;
        }
        value = value * 10 + (*p - '0');
        ++p;
    }
    if (value >= limit) {
        reason = limit == MAX_X ? "column outside the board" : "row outside the board";
        return false;
    }
    return true;
}

bool literal(const char*& p, const char* end, char c) {
    if (p == end || *p != c) return false;
    ++p;
    return true;
}

}  // namespace

netMessage_t netParseMessage(const char* data, size_t length) {
    if (length == 0) return invalid("empty");
    if (length == 5 && std::memcmp(data, "reset", 5) == 0) {
        netMessage_t m = {NET_RESET, 0, 0, 0, 0, nullptr};
        return m;
    }
    if (std::memchr(data, '\0', length) != nullptr) return invalid("holds a NUL byte");
    if (length > LONGEST) return invalid("too long for a move");

    netMessage_t m = {NET_MOVE, 0, 0, 0, 0, nullptr};
    const char* p = data;
    const char* end = data + length;
    const char* reason = "not a move or \"reset\"";
    if (!number(p, end, MAX_X, m.vonX, reason) || !literal(p, end, ';') ||
        !number(p, end, MAX_Y, m.vonY, reason) || !literal(p, end, '-') ||
        !number(p, end, MAX_X, m.nachX, reason) || !literal(p, end, ';') ||
        !number(p, end, MAX_Y, m.nachY, reason))
        return invalid(reason);
    if (p != end) return invalid("not a move or \"reset\"");
    return m;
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
