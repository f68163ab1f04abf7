// The joining end of a network game: a TCP client that connects to a host on port 7355 and
// exchanges texts with it through a non-blocking socket, one receive and one send per poll.
#pragma once

#include "NetConnection.h"
#include "netsocket.h"

class NetClient {
public:
    // How long connect_server waits for the host to answer before it gives up.
    static const int CONNECT_TIMEOUT_MS = 5000;

    bool verbose;
    char message[201];
    // Bytes delivered by the last poll: what arrived may hold NUL bytes, which the text
    // handed to the caller cannot show.
    int received;
    int sock;  // -1 once closed
    int retCode;
    sockaddr_in destination;
    int client_state;  // 0 during construction, 1 not connected, 2 connected
    int error;         // 0 or -1
    char error_msg[200];
    // Why the recorded error happened, as the system told it ("" when it did not, or none
    // is recorded).
    char error_reason[200];
    bool connected;
    netOutbox_t outbox;  // what the server has not been sent yet

    NetClient();
    ~NetClient();

    // dest_ip is a dotted IPv4 address; no host-name lookup is done.
    void connect_server(char* dest_ip);
    bool is_ok();
    bool is_connected();
    // error must hold 200 characters.
    void get_error(char* error);
    // Copies error_reason; reason must hold 200 characters.
    void get_reason(char* reason);
    // result (201 characters) receives what has arrived, tosend is sent; either may be null.
    void do_work(char* result, char* tosend);
    void disconnect();

private:
    void check_return(int ret_code, int socket, const char* msg);
    void record_error(int ret_code, int err, int socket, const char* msg);
    void exchange(char* result, char* tosend);
    void take(const netStep_t& step, int socket);

    void winsocket_init();
    int init_non_block(int sock);
    int sock_close(int sock);
    int get_sock_error();
};
