// The hosting network endpoint: binds port 7355 at construction, accepts one client when
// polled, then exchanges texts with it without blocking.
#include "NetServer.h"

#include "NetConnection.h"

#include <cstdio>
#include <cstring>

NetServer::NetServer() {
    verbose = false;
    connected = false;
    hosting = false;
    listen_state = 0;
    error = 0;
    strcpy(error_msg, "everything ok");
    error_reason[0] = '\0';
    new_sock = -1;
    retCode = 0;
    message[0] = '\0';
    received = 0;
    acceptRetrying = 0;
    outbox.length = 0;
    memset(&remote, 0, sizeof(remote));

    winsocket_init();
    sin_size = sizeof(sockaddr_in);
    sock = -1;
    open_port(true);
}

// A new socket bound to the game's port on every interface, not yet listening. Without
// report a failure leaves no error and no socket behind.
bool NetServer::open_port(bool report) {
    if (verbose) printf("getting a free socket...");
    sock = (int)socket(AF_INET, SOCK_STREAM, 0);
    if (report) check_return(sock, sock, "getting a free socket failed");
    if (sock == -1) return false;

    memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_port = htons(NET_PORT);
    local.sin_addr.s_addr = htonl(INADDR_ANY);

    // Every instance binds with the address-reuse option (it must be set on the old and the
    // new socket alike): a host that ended a game leaves the port in the kernel's wait state
    // for a minute, and a restarted host could not bind it. Two instances can now both bind;
    // the second one to listen is refused instead.
    net_allow_address_reuse(sock);
    if (verbose) printf("trying to get a port...");
    retCode = bind(sock, (sockaddr*)&local, sizeof(local));
    if (report) check_return(retCode, sock, "binding to socket failed");
    if (retCode == -1) {
        if (sock != -1) sock_close(sock);
        sock = -1;
        return false;
    }
    init_non_block(sock);
    return true;
}

// A listening socket cannot stop listening; one that is only bound takes its place, which
// keeps the port for this instance and refuses joiners. Where the system will not bind the
// port beside a connection on it, no socket is kept: listen_mode binds anew.
void NetServer::bind_only() {
    if (sock != -1) sock_close(sock);
    sock = -1;
    open_port(false);
}

NetServer::~NetServer() {
    hosting = false;
    disconnect();
    if (sock != -1) {
        sock_close(sock);
        sock = -1;
    }
}

void NetServer::listen_mode() {
    // Hosting starts afresh, whatever an earlier game or attempt left behind: a client, a
    // recorded error, a socket closed by a failure (the port may be free again by now).
    hosting = true;
    disconnect();
}

bool NetServer::is_ok() {
    return error != -1;
}

bool NetServer::is_connected() {
    return connected;
}

void NetServer::get_error(char* error) {
    strncpy(error, error_msg, 199);
    error[199] = '\0';
}

void NetServer::get_reason(char* reason) {
    strncpy(reason, error_reason, 199);
    reason[199] = '\0';
}

void NetServer::do_work(char* result, char* tosend) {
    if (result != nullptr) result[0] = '\0';
    received = 0;

    if (listen_state == 1) {
        // The accepting poll neither receives nor sends: tosend is dropped here.
        accept_client();
    } else if (listen_state == 2) {
        exchange(result, tosend);
    } else if (verbose) {
        printf("Invalid listen_state: %d. call NetServer::listen_mode()\n", listen_state);
    }
}

void NetServer::accept_client() {
    sin_size = sizeof(sockaddr_in);
    int s = (int)accept(sock, (sockaddr*)&remote, &sin_size);
    int err = get_sock_error();
    if (s != -1) {
        acceptRetrying = 0;
        check_return(s, s, "accepting incoming connection failed");
        new_sock = s;
        init_non_block(new_sock);
        net_keep_alive(new_sock);
        outbox.length = 0;
        listen_state = 2;
        connected = true;
        if (verbose) {
            printf("[CONNECTED]\n");
            fflush(stdout);
        }
        // One game a connection: a third machine must be refused, not left waiting in the
        // queue of a game it never joins.
        bind_only();
    } else if (net_would_block(err)) {
        acceptRetrying = 0;
    } else if (net_accept_retry(err)) {
        // The connection that failed is gone, or the process ran short of something for a
        // while: the port still listens, and the next poll tries again.
        if (err != acceptRetrying)
            printf("accepting a connection failed for now (%s), still waiting\n",
                   net_error_text(err));
        acceptRetrying = err;
    } else {
        if (verbose) {
            printf("[ERROR]\n");
            fflush(stdout);
        }
        record_error(s, err, sock, "accepting incoming connection failed");
    }
}

void NetServer::exchange(char* result, char* tosend) {
    // The socket is read anew for the send: a failed receive has closed it.
    if (result != nullptr) take(netReceive(new_sock, verbose, message, result, received), new_sock);
    if (new_sock != -1) take(netSend(new_sock, verbose, outbox, tosend), new_sock);
}

void NetServer::take(const netStep_t& step, int socket) {
    if (step.outcome == netStep_t::DONE)
        check_return(step.ret, socket, step.failure);
    else if (step.outcome == netStep_t::FAILED)
        record_error(step.ret, step.err, socket, step.failure);
}

void NetServer::disconnect() {
    error = 0;
    strcpy(error_msg, "everything ok");
    error_reason[0] = '\0';
    connected = false;
    outbox.length = 0;
    acceptRetrying = 0;
    if (new_sock != -1) {
        sock_close(new_sock);
        new_sock = -1;
    }
    listen_state = 0;
    if (!hosting) return;
    // Back to waiting for the next client, on the port kept since the last one came.
    if (sock == -1 && !open_port(true)) return;
    if (!net_is_listening(sock)) {
        if (verbose) printf("trying to listen...");
        retCode = listen(sock, 1);
        check_return(retCode, sock, "listening for incoming connections failed");
    }
    if (error != -1) listen_state = 1;
}

void NetServer::stop_listening() {
    hosting = false;
    disconnect();
    if (sock != -1 && net_is_listening(sock)) bind_only();
    listen_state = 0;
    error = 0;
    strcpy(error_msg, "everything ok");
    error_reason[0] = '\0';
}

void NetServer::check_return(int ret_code, int socket, const char* msg) {
    if (error == -1) return;
    if (ret_code != -1) {
        if (verbose) printf("[OK]\n");
        return;
    }
    record_error(ret_code, get_sock_error(), socket, msg);
}

// Records msg as the endpoint's error and closes the socket concerned. Also used for
// outcomes the system call reports as success (0 bytes, a partial send).
void NetServer::record_error(int ret_code, int err, int socket, const char* msg) {
    if (!netRecordError(verbose, ret_code, err, msg, error, error_msg, error_reason,
                        sizeof(error_msg)))
        return;
    if (socket != -1) {
        sock_close(socket);
        if (socket == sock) sock = -1;
        if (socket == new_sock) new_sock = -1;
    }
    connected = false;
    listen_state = 0;
    outbox.length = 0;
}

void NetServer::winsocket_init() {
    net_startup();
}

int NetServer::init_non_block(int sock) {
    return net_set_non_blocking(sock);
}

int NetServer::sock_close(int sock) {
    return net_close(sock);
}

int NetServer::get_sock_error() {
    return net_last_error();
}
