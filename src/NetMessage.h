// The two messages two instances exchange: a move ("%d;%d-%d;%d": start column, start row,
// target column, target row, the rows one digit each) or "reset". They travel without any
// framing over a byte stream, so a receive may hold part of a message, several messages, or
// both; the splitter below finds them by their grammar. Kept apart from the game view and
// from GL, so that a fuzzer can drive it.
#pragma once

#include <cstddef>

enum netMessageKind { NET_MOVE, NET_RESET, NET_INVALID };

struct netMessage_t {
    netMessageKind kind;
    int vonX, vonY, nachX, nachY;  // a move's squares; unset otherwise
    const char* reason;            // why a text is not a message; null for a message
};

// The longest message: two two-digit columns, two rows and the separators ("15;7-14;7").
const size_t NET_LONGEST_MESSAGE = 9;
// The most bytes one receive of an endpoint delivers.
const size_t NET_READ_MAX = 200;
// The most whole messages a kept tail and one receive can hold ("reset" is the shortest).
const size_t NET_MAX_MESSAGES = (NET_LONGEST_MESSAGE - 1 + NET_READ_MAX) / 5;

// The beginning of a message whose end has not arrived yet, kept between receives: always
// shorter than a whole message. Empty (length 0) at the start of every connection.
struct netTail_t {
    char bytes[NET_LONGEST_MESSAGE];
    size_t length;
};

// The whole messages found in one receive, in the order they were sent.
struct netSplit_t {
    netMessage_t messages[NET_MAX_MESSAGES];
    size_t count;
    // Why the receive was discarded whole: it held something that is neither a message nor,
    // at its end, the beginning of one. Null when it was not discarded.
    const char* reason;
};

// Reads exactly one message from `length` bytes (which may hold any byte, NUL too): a move of
// four plain decimal numbers in the pattern, columns 0 to 15 and rows 0 to 7, or "reset",
// with nothing before or after; anything else is NET_INVALID with the reason.
netMessage_t netParseMessage(const char* data, size_t length);

// Splits what the tail kept and what one receive delivered (at most NET_READ_MAX bytes) into
// whole messages, and keeps an unfinished message at the end in the tail for the next
// receive. A receive that holds anything else gives no message at all, not even the whole
// ones around it, and empties the tail: a peer that sends junk gets nothing through.
void netSplitMessages(netTail_t& tail, const char* data, size_t length, netSplit_t& out);

// Writes the text of a move into out (at least NET_LONGEST_MESSAGE + 1 characters for a move
// on the board), as the peer's splitter reads it. Returns out.
char* netFormatMove(char* out, size_t size, int vonX, int vonY, int nachX, int nachY);

// Writes the bytes into out as printable text for the log: printable ASCII as it is, every
// other byte as \xNN (a backslash as \\), cut with "..." to fit `size` characters with the
// terminating NUL. Returns out.
char* netPrintable(const char* data, size_t length, char* out, size_t size);
