// One receive and one send on a connected socket, and the first-error record, for both
// network endpoints.
#include "NetConnection.h"

#include <cstdio>
#include <cstring>

#include "netsocket.h"

netStep_t netReceive(int sock, bool verbose, char* message, char* result, int& received) {
    if (verbose) {
        printf("receiving?\n");
        fflush(stdout);
    }
    // At most 200 bytes, so the NUL always fits message and the caller's 201 characters.
    const int n = (int)recv(sock, message, 200, 0);
    const int err = net_last_error();
    if (n > 0) {
        message[n] = '\0';
        if (verbose) printf("message: [%s], %d bytes\n", message, n);
        memcpy(result, message, (size_t)n + 1);
        received = n;
        return {netStep_t::DONE, n, 0, nullptr};
    }
    if (n == 0) {
        if (verbose) printf("connection terminated...\n");
        return {netStep_t::FAILED, n, 0, "connection terminated"};
    }
    if (net_would_block(err)) {
        if (verbose) {
            printf("not yet\n");
            fflush(stdout);
        }
        return {netStep_t::NOTHING, n, err, nullptr};
    }
    if (verbose) printf("connection error!\n");
    return {netStep_t::FAILED, n, err, "receiving message failed"};
}

netStep_t netSend(int sock, bool verbose, netOutbox_t& outbox, const char* tosend) {
    const int len = tosend != nullptr ? (int)strlen(tosend) : 0;
    const char* data = tosend;
    int size = len;
    if (outbox.length > 0) {
        // Behind what waits, so that the peer reads the texts in the order they were given.
        if (len > netOutbox_t::SIZE - outbox.length)
            return {netStep_t::FAILED, 0, 0, "fragmentation occurred"};
        if (len > 0) memcpy(outbox.bytes + outbox.length, tosend, (size_t)len);
        outbox.length += len;
        data = outbox.bytes;
        size = outbox.length;
    }
    // A send of nothing returns 0, which would read like a closed connection.
    if (size == 0) return {netStep_t::NOTHING, 0, 0, nullptr};
    const int n = net_send(sock, data, size);
    const int err = net_last_error();
    if (n == 0) {
        if (verbose) printf("connection terminated...\n");
        return {netStep_t::FAILED, n, 0, "connection terminated"};
    }
    if (n < 0 && !net_would_block(err))
        return {netStep_t::FAILED, n, err, "sending message failed"};
    const int rest = size - (n > 0 ? n : 0);
    if (rest > netOutbox_t::SIZE) return {netStep_t::FAILED, n, 0, "fragmentation occurred"};
    memmove(outbox.bytes, data + (size - rest), (size_t)rest);
    outbox.length = rest;
    return rest == 0 ? netStep_t{netStep_t::DONE, n, 0, nullptr}
                     : netStep_t{netStep_t::NOTHING, n, err, nullptr};
}

bool netRecordError(bool verbose, int ret_code, int err, const char* msg, int& error,
                    char* error_msg, char* reason, int size) {
    if (error == -1) return false;
    // Both endpoints print the same prefix, so one filter finds every network error.
    if (verbose) {
        printf("[NetServer ERROR %d ERRNO %s(%d) MESSAGE: %s]\n", ret_code, net_error_text(err),
               err, msg);
    }
    error = -1;
    strncpy(error_msg, msg, (size_t)size - 1);
    error_msg[size - 1] = '\0';
    snprintf(reason, (size_t)size, "%s", err != 0 ? net_failure_reason(err) : "");
    return true;
}

void netPrintFailure(const char* what, const char* error_msg, const char* reason) {
    if (reason[0] != '\0')
        printf("%s failed: %s (%s)\n", what, reason, error_msg);
    else
        printf("%s failed: %s\n", what, error_msg);
}
