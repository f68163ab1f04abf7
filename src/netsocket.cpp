// POSIX implementation of the platform socket seam.
#include "netsocket.h"

#ifndef _WIN32

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

void net_startup() {}

int net_allow_address_reuse(int sock) {
    // Linux still refuses a second listener on the port, whatever the option.
    int on = 1;
    return setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
}

int net_set_non_blocking(int sock) {
    int flags = fcntl(sock, F_GETFL, 0);
    if (flags == -1) return -1;
    return fcntl(sock, F_SETFL, flags | O_NONBLOCK);
}

int net_close(int sock) {
    return close(sock);
}

int net_last_error() {
    return errno;
}

const char* net_error_text(int err) {
    return strerror(err);
}

bool net_would_block(int err) {
    return err == EAGAIN || err == EWOULDBLOCK;
}

int net_send(int sock, const char* data, int len) {
    // Without MSG_NOSIGNAL a send on a connection that is already broken raises SIGPIPE,
    // whose default action ends the whole game; an error return is all the endpoint needs.
    return (int)send(sock, data, (size_t)len, MSG_NOSIGNAL);
}

static long long monotonic_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

int net_connect_within(int sock, const sockaddr_in* addr, int timeout_ms) {
    if (addr->sin_addr.s_addr == htonl(INADDR_BROADCAST)) {
        errno = ENETUNREACH;
        return -1;
    }
    // A blocking connect to an address that never answers waits as long as the system's
    // SYN retries last (minutes on Linux), with the window frozen. Connect without blocking
    // and wait for the outcome ourselves instead.
    if (net_set_non_blocking(sock) == -1) return -1;
    if (connect(sock, (const sockaddr*)addr, sizeof(*addr)) == 0) return 0;
    if (errno != EINPROGRESS) return -1;

    long long deadline = monotonic_ms() + timeout_ms;
    for (;;) {
        long long left = deadline - monotonic_ms();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        pollfd p;
        p.fd = sock;
        p.events = POLLOUT;
        p.revents = 0;
        int n = poll(&p, 1, (int)left);
        if (n == -1) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) continue;  // the deadline check above ends the wait
        int err = 0;
        socklen_t len = sizeof(err);
        if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) == -1) return -1;
        if (err != 0) {
            errno = err;
            return -1;
        }
        return 0;
    }
}

bool net_is_listening(int sock) {
    int on = 0;
    socklen_t len = sizeof(on);
    if (getsockopt(sock, SOL_SOCKET, SO_ACCEPTCONN, &on, &len) == -1) return false;
    return on != 0;
}

#else
#error "the WinSock variant of the socket seam is not written yet"
#endif
