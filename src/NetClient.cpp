// The joining network endpoint: connects to a host on port 7355 within a time limit, then
// exchanges texts with it without blocking.
#include "NetClient.h"

#include "NetConnection.h"

#include <cstdio>
#include <cstring>

NetClient::NetClient() {
    verbose = false;
    connected = false;
    client_state = 0;
    error = 0;
    strcpy(error_msg, "everything ok");
    error_reason[0] = '\0';
    retCode = 0;
    message[0] = '\0';
    received = 0;
    outbox.length = 0;
    memset(&destination, 0, sizeof(destination));

    winsocket_init();

    if (verbose) printf("getting a free socket...");
    sock = (int)socket(AF_INET, SOCK_STREAM, 0);
    check_return(sock, sock, "getting a free socket failed");
    client_state = 1;
}

NetClient::~NetClient() {
    disconnect();
}

void NetClient::connect_server(char* dest_ip) {
    if (client_state != 1) return;

    error = 0;
    strcpy(error_msg, "everything ok");
    error_reason[0] = '\0';
    outbox.length = 0;

    if (sock == -1) {
        sock = (int)socket(AF_INET, SOCK_STREAM, 0);
        check_return(sock, sock, "getting a free socket failed");
    }

    memset(&destination, 0, sizeof(destination));
    destination.sin_family = AF_INET;
    destination.sin_port = htons(NET_PORT);
    destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    if (verbose) printf("connecting...");
    if (!net_parse_ipv4(dest_ip, &destination.sin_addr)) {
        // Anything but a plain dotted address (a host name, a typo, a short form) fails here,
        // before any traffic; the destination stays 255.255.255.255, where nothing connects.
        retCode = -1;
        if (error != -1) {
            record_error(retCode, 0, sock, "connecting to target failed");
            strcpy(error_reason, "not an IPv4 address of four numbers 0 to 255");
        }
        return;
    }

    // The attempt is bounded: a host that never answers must not freeze the window for the
    // minutes the system would wait. Running out of time counts as a failed connect.
    retCode = net_connect_within(sock, &destination, CONNECT_TIMEOUT_MS);
    check_return(retCode, sock, "connecting to target failed");

    if (error != -1) {
        init_non_block(sock);
        net_keep_alive(sock);
        connected = true;
        client_state = 2;
    }
}

bool NetClient::is_ok() {
    return error != -1;
}

bool NetClient::is_connected() {
    return connected;
}

void NetClient::get_error(char* error) {
    strncpy(error, error_msg, 199);
    error[199] = '\0';
}

void NetClient::get_reason(char* reason) {
    strncpy(reason, error_reason, 199);
    reason[199] = '\0';
}

void NetClient::do_work(char* result, char* tosend) {
    if (result != nullptr) result[0] = '\0';
    received = 0;

    if (client_state == 2) {
        exchange(result, tosend);
    } else if (verbose) {
        printf("Invalid client_state: %d. call NetClient::connect()\n", client_state);
    }
}

void NetClient::exchange(char* result, char* tosend) {
    // The socket is read anew for the send: a failed receive has closed it.
    if (result != nullptr) take(netReceive(sock, verbose, message, result, received), sock);
    if (sock != -1) take(netSend(sock, verbose, outbox, tosend), sock);
}

void NetClient::take(const netStep_t& step, int socket) {
    if (step.outcome == netStep_t::DONE)
        check_return(step.ret, socket, step.failure);
    else if (step.outcome == netStep_t::FAILED)
        record_error(step.ret, step.err, socket, step.failure);
}

void NetClient::disconnect() {
    if (sock != -1) {
        sock_close(sock);
        sock = -1;
    }
    connected = false;
    client_state = 1;
    outbox.length = 0;
}

void NetClient::check_return(int ret_code, int socket, const char* msg) {
    if (error == -1) return;
    if (ret_code != -1) {
        if (verbose) printf("[OK]\n");
        return;
    }
    record_error(ret_code, get_sock_error(), socket, msg);
}

// Records msg as the endpoint's error and closes the socket concerned. Also used for
// outcomes the system call reports as success (0 bytes, a partial send).
void NetClient::record_error(int ret_code, int err, int socket, const char* msg) {
    if (!netRecordError(verbose, ret_code, err, msg, error, error_msg, error_reason,
                        sizeof(error_msg)))
        return;
    if (socket != -1) {
        sock_close(socket);
        if (socket == sock) sock = -1;
    }
    connected = false;
    client_state = 1;
    outbox.length = 0;
}

void NetClient::winsocket_init() {
    net_startup();
}

int NetClient::init_non_block(int sock) {
    return net_set_non_blocking(sock);
}

int NetClient::sock_close(int sock) {
    return net_close(sock);
}

int NetClient::get_sock_error() {
    return net_last_error();
}
