// The two messages two instances exchange, read from what one receive delivered: a move
// ("%d;%d-%d;%d": start column, start row, target column, target row) or "reset". Kept apart
// from the game view and from GL, so that a fuzzer can drive it.
#pragma once

#include <cstddef>

enum netMessageKind { NET_MOVE, NET_RESET, NET_INVALID };

struct netMessage_t {
    netMessageKind kind;
    int vonX, vonY, nachX, nachY;  // a move's squares; unset otherwise
    const char* reason;            // why a text is not a message; null for a message
};

// Reads `length` bytes (which may hold any byte, NUL too). A move must be exactly four
// plain decimal numbers in the pattern, columns 0 to 15 and rows 0 to 7, nothing before or
// after; anything else is NET_INVALID with the reason.
netMessage_t netParseMessage(const char* data, size_t length);

// Writes the bytes into out as printable text for the log: printable ASCII as it is, every
// other byte as \xNN (a backslash as \\), cut with "..." to fit `size` characters with the
// terminating NUL. Returns out.
char* netPrintable(const char* data, size_t length, char* out, size_t size);
