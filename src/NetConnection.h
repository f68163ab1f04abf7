// The half of a network endpoint that talks over a connected socket, the same for the host
// and for the client: one receive and one send per poll, and the record of the first error
// with the trace both endpoints print for it.
#pragma once

// What one step of a poll on a connected socket came to.
struct netStep_t {
    // Nothing happened (the call would have blocked), it was done, or it failed.
    enum { NOTHING, DONE, FAILED } outcome;
    // What the system call returned, and its error number (0 where the call reported a
    // failure as a success: 0 bytes, a partial send).
    int ret, err;
    const char* failure;  // the error to record when it failed
};

// Receives what has arrived on sock, at most 200 bytes, into message (201 characters) and,
// terminated, into result (201 characters); received is the byte count (0 when nothing came).
netStep_t netReceive(int sock, bool verbose, char* message, char* result, int& received);

// What an endpoint was given to send and the socket has not taken yet: it goes out first, on
// the next polls, in the order it was given. A socket that would block has not failed.
struct netOutbox_t {
    static const int SIZE = 256;
    char bytes[SIZE];
    int length;
};

// Adds the text (without its NUL; null or empty adds nothing) to what waits, then sends as
// much of it as the socket takes and keeps the rest. A text that does not fit beside what
// waits is reported as fragmented: it could be sent only in part.
netStep_t netSend(int sock, bool verbose, netOutbox_t& outbox, const char* tosend);

// The first error of an endpoint sticks: records msg unless one is recorded, with the trace
// of a verbose endpoint, and in reason why the system call failed (empty for an outcome
// without an error number). Returns false when an error was recorded before.
bool netRecordError(bool verbose, int ret_code, int err, const char* msg, int& error,
                    char* error_msg, char* reason, int size);

// The line that tells the player why hosting or joining failed: what was tried ("hosting",
// "joining"), "failed: " and the reason, with the step that failed in brackets (the step
// alone where the failure has no reason).
void netPrintFailure(const char* what, const char* error_msg, const char* reason);
