// The platform socket seam: BSD sockets on POSIX systems, WinSock 2.2 on Windows.
#include "netsocket.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

bool net_parse_ipv4(const char* text, in_addr* addr) {
    if (text == nullptr) return false;
    unsigned long value = 0;
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *p++ != '.') return false;
        if (*p < '0' || *p > '9') return false;
        if (*p == '0' && p[1] >= '0' && p[1] <= '9') return false;
        unsigned number = 0;
        for (int digits = 0; *p >= '0' && *p <= '9'; ++digits, ++p) {
            if (digits == 3) return false;
            number = number * 10 + unsigned(*p - '0');
        }
        if (number > 255) return false;
        value = value << 8 | number;
    }
    if (*p != '\0') return false;
    addr->s_addr = htonl((uint32_t)value);
    return true;
}

#ifdef _WIN32
static const int ADDRESS_IN_USE = WSAEADDRINUSE;
#else
static const int ADDRESS_IN_USE = EADDRINUSE;
#endif

const char* net_failure_reason(int err) {
    if (err != ADDRESS_IN_USE) return net_error_text(err);
    static char text[64];
    std::snprintf(text, sizeof text, "port %u is in use by another program", unsigned(NET_PORT));
    return text;
}

#ifndef _WIN32

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

void net_startup() {}

int net_keep_alive(int sock) {
    int on = 1;
    if (setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == -1) return -1;
    int idle = NET_KEEPALIVE_IDLE_S, interval = NET_KEEPALIVE_INTERVAL_S;
    int probes = NET_KEEPALIVE_PROBES;
    setsockopt(sock, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
    setsockopt(sock, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
    setsockopt(sock, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
    // Keepalive probes only go out while nothing waits to be acknowledged; a move sent into
    // a dead connection would otherwise be retried for the system's whole retransmission
    // time (about a quarter of an hour). The same limit also ends an idle connection once
    // the probes have gone unanswered for as long.
    unsigned int limit_ms = 1000u * unsigned(NET_GIVE_UP_S);
    setsockopt(sock, IPPROTO_TCP, TCP_USER_TIMEOUT, &limit_ms, sizeof(limit_ms));
    return 0;
}

bool net_accept_retry(int err) {
    switch (err) {
        case ECONNABORTED:
        case ECONNRESET:
        case EINTR:
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
        case EPERM:
        // The errors of the new connection that Linux passes on to accept.
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ENETUNREACH:
        case ETIMEDOUT:
            return true;
        default:
            return false;
    }
}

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

#else  // WinSock 2.2

#include <mstcpip.h>

#include <cstdio>

#include "fatal.h"

// The probe count option of newer Windows versions, which older headers lack.
#ifndef TCP_KEEPCNT
#define TCP_KEEPCNT 16
#endif
#ifndef TCP_MAXRT
#define TCP_MAXRT 5
#endif

int net_keep_alive(int sock) {
    // Idle time and interval in milliseconds; every Windows version takes them this way.
    tcp_keepalive values;
    values.onoff = 1;
    values.keepalivetime = 1000u * NET_KEEPALIVE_IDLE_S;
    values.keepaliveinterval = 1000u * NET_KEEPALIVE_INTERVAL_S;
    DWORD returned = 0;
    if (WSAIoctl((SOCKET)sock, SIO_KEEPALIVE_VALS, &values, sizeof(values), nullptr, 0, &returned,
                 nullptr, nullptr) == SOCKET_ERROR)
        return -1;
    // Without this the system sends ten probes before it gives up.
    DWORD probes = NET_KEEPALIVE_PROBES;
    setsockopt((SOCKET)sock, IPPROTO_TCP, TCP_KEEPCNT, (const char*)&probes, sizeof(probes));
    // Unacknowledged data is otherwise given up after a fixed count of retransmissions (about
    // twenty seconds on a fast line), and never by some systems; this limit is in seconds.
    DWORD limit = NET_GIVE_UP_S;
    setsockopt((SOCKET)sock, IPPROTO_TCP, TCP_MAXRT, (const char*)&limit, sizeof(limit));
    return 0;
}

bool net_accept_retry(int err) {
    switch (err) {
        case WSAECONNRESET:
        case WSAECONNABORTED:
        case WSAEINTR:
        case WSAEMFILE:
        case WSAENOBUFS:
        case WSAENETDOWN:
        case WSAEHOSTUNREACH:
        case WSAENETUNREACH:
        case WSAETIMEDOUT:
            return true;
        default:
            return false;
    }
}

void net_startup() {
    // Each endpoint starts the library for itself; WinSock counts the starts.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        fatalExit("error: no winsock.dll\n");
    }
}

int net_allow_address_reuse(int sock) {
    // SO_REUSEADDR on Windows lets a second listener take a port that is already in use:
    // two instances on one machine would then both host on it.
    return 0;
}

int net_set_non_blocking(int sock) {
    u_long on = 1;
    return ioctlsocket((SOCKET)sock, FIONBIO, &on) == 0 ? 0 : -1;
}

int net_close(int sock) {
    return closesocket((SOCKET)sock) == 0 ? 0 : -1;
}

int net_last_error() {
    return WSAGetLastError();
}

const char* net_error_text(int err) {
    static char text[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             (DWORD)err, 0, text, sizeof(text), nullptr);
    // The system's texts end in a line break, which the one-line trace does not want.
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        text[--n] = '\0';
    if (n == 0) std::snprintf(text, sizeof(text), "socket error %d", err);
    return text;
}

bool net_would_block(int err) {
    return err == WSAEWOULDBLOCK;
}

int net_send(int sock, const char* data, int len) {
    return send((SOCKET)sock, data, len, 0);
}

int net_connect_within(int sock, const sockaddr_in* addr, int timeout_ms) {
    if (addr->sin_addr.s_addr == htonl(INADDR_BROADCAST)) {
        WSASetLastError(WSAENETUNREACH);
        return -1;
    }
    // Bounded for the same reason as on POSIX systems: a blocking connect to an address that
    // never answers would freeze the window for the system's whole retry time.
    if (net_set_non_blocking(sock) == -1) return -1;
    if (connect((SOCKET)sock, (const sockaddr*)addr, sizeof(*addr)) == 0) return 0;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return -1;

    const ULONGLONG deadline = GetTickCount64() + (ULONGLONG)timeout_ms;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            WSASetLastError(WSAETIMEDOUT);
            return -1;
        }
        const ULONGLONG left = deadline - now;
        timeval wait;
        wait.tv_sec = long(left / 1000);
        wait.tv_usec = long(left % 1000) * 1000;
        // Windows reports a refused or failed connection in the exception set, not as
        // writable.
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET((SOCKET)sock, &writable);
        FD_SET((SOCKET)sock, &failed);
        int n = select(0, nullptr, &writable, &failed, &wait);
        if (n == SOCKET_ERROR) return -1;
        if (n == 0) continue;  // the deadline check above ends the wait
        if (FD_ISSET((SOCKET)sock, &failed)) {
            int err = 0;
            int len = sizeof(err);
            if (getsockopt((SOCKET)sock, SOL_SOCKET, SO_ERROR, (char*)&err, &len) == SOCKET_ERROR)
                return -1;
            WSASetLastError(err != 0 ? err : WSAECONNREFUSED);
            return -1;
        }
        return 0;
    }
}

bool net_is_listening(int sock) {
    BOOL on = FALSE;
    int len = sizeof(on);
    if (getsockopt((SOCKET)sock, SOL_SOCKET, SO_ACCEPTCONN, (char*)&on, &len) == SOCKET_ERROR)
        return false;
    return on != FALSE;
}

#endif
