// The few socket operations that differ between platforms, behind one small seam. The
// endpoints use the BSD calls that both platforms share (socket, bind, listen, accept,
// connect, recv) directly and everything else through these functions.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
typedef int sin_size_type;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
typedef socklen_t sin_size_type;
#endif

// The TCP port on which two instances meet.
const unsigned short NET_PORT = 7355;

// Starts the socket library (nothing to do on POSIX systems). Ends the process with status 1
// if the library cannot be started.
void net_startup();

// Lets a listening socket take the port while connections of an earlier listener on it
// linger in the kernel's wait state, so a restarted host can host at once. Does nothing
// where the option would let a second listener in on a port already in use (Windows).
// -1 on failure.
int net_allow_address_reuse(int sock);

// How a connected game tells a peer that has vanished without closing (a pulled cable, a
// machine gone to sleep, a router that forgot the connection) from a line that is only down
// for a while (a Wi-Fi hand-over, a router restarting): after IDLE seconds of silence the
// system asks the peer every INTERVAL seconds, and the connection is given up only once
// nothing at all has come back for NET_GIVE_UP_S seconds, whether the line was idle or a move
// waited to be acknowledged. A loss of the line for half a minute is thus ridden out in any
// timing (a probe or a retransmission falls after the line is back and before the limit),
// and a peer gone for good is told about a minute after it was last heard.
const int NET_KEEPALIVE_IDLE_S = 10;
const int NET_KEEPALIVE_INTERVAL_S = 5;
const int NET_GIVE_UP_S = 60;
// Where the limit above is not known to the system (older kernels, Windows' probe count),
// this many unanswered probes after IDLE come to the same minute.
const int NET_KEEPALIVE_PROBES = (NET_GIVE_UP_S - NET_KEEPALIVE_IDLE_S) / NET_KEEPALIVE_INTERVAL_S;

// Lets the system watch a connected socket with the times above. The peer needs nothing for
// it: any TCP stack answers the probes. A vanished peer then fails the next receive or send.
// -1 when the system refused keepalive itself (the times are best effort where a platform
// lacks them).
int net_keep_alive(int sock);

// True when a failed accept is worth trying again on a later poll: the connection was
// aborted or reset before it was taken, descriptors or buffers ran out for a while, or one of
// the network errors the system passes on from the new connection.
bool net_accept_retry(int err);

// Switches a socket to non-blocking mode; -1 on failure.
int net_set_non_blocking(int sock);

// Closes a socket; -1 on failure.
int net_close(int sock);

// The error number of the last failed socket call, and its text.
int net_last_error();
const char* net_error_text(int err);

// True when err means a non-blocking call could not proceed yet.
bool net_would_block(int err);

// Sends len bytes in one call; returns the count sent or -1. A peer that has gone away
// gives an error here, never a signal that would end the process.
int net_send(int sock, const char* data, int len);

// Connects sock to addr, waiting at most timeout_ms. Returns 0 on success, or -1 with the
// error number set (a time-out as ETIMEDOUT or its platform twin). The socket is left in
// non-blocking mode either way. The limited broadcast address is refused without any traffic:
// no one host answers there.
int net_connect_within(int sock, const sockaddr_in* addr, int timeout_ms);

// True when sock is a listening socket.
bool net_is_listening(int sock);

// Reads an IPv4 address typed by a player: four decimal numbers 0 to 255 with a dot between
// each two, and nothing else. Refused are blanks, signs, a leading zero ("010" is 8 to some
// readers and 10 to others), and the short, hexadecimal and single-number forms the old
// readers take, which lead somewhere else than was meant ("192.168.1" is 192.168.0.1,
// "0x7f.1" is 127.0.0.1, "0" is this machine). The same on every platform. True with the
// address, in network byte order, in *addr; false leaves *addr alone.
bool net_parse_ipv4(const char* text, in_addr* addr);

// Why a socket call failed, for the player: the system's text for err, except for the port
// that another program holds, which the system words in terms of addresses.
const char* net_failure_reason(int err);
