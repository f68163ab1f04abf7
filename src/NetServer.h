// The hosting end of a network game: a non-blocking TCP listener on port 7355 that accepts
// one client and exchanges texts with it, one receive and one send per poll.
#pragma once

#include "NetConnection.h"
#include "netsocket.h"

class NetServer {
public:
    bool verbose;
    int sock;      // listening socket, -1 once closed
    int new_sock;  // accepted client, -1 while there is none
    int retCode;
    sockaddr_in local;
    sockaddr_in remote;
    char message[201];
    // Bytes delivered by the last poll: what arrived may hold NUL bytes, which the text
    // handed to the caller cannot show.
    int received;
    sin_size_type sin_size;
    int listen_state;  // 0 not listening, 1 waiting for a client, 2 connected
    int error;         // 0 or -1
    char error_msg[200];
    // Why the recorded error happened, as the system told it ("" when it did not, or none
    // is recorded).
    char error_reason[200];
    bool connected;
    // Between listen_mode and stop_listening: a client that goes away makes room for the
    // next one.
    bool hosting;
    // The error of the last accept that failed for a while and is being tried again (told
    // once, not every frame); 0 when the last accept did not fail.
    int acceptRetrying;
    netOutbox_t outbox;  // what the client has not been sent yet

    NetServer();
    ~NetServer();

    void listen_mode();
    bool is_ok();
    bool is_connected();
    // error must hold 200 characters.
    void get_error(char* error);
    // Copies error_reason; reason must hold 200 characters.
    void get_reason(char* reason);
    // result (201 characters) receives what has arrived, tosend is sent; either may be null.
    void do_work(char* result, char* tosend);
    // Drops the client and, while hosting, waits for the next one.
    void disconnect();
    // Drops the client and stops listening: joiners are refused until listen_mode.
    void stop_listening();

private:
    bool open_port(bool report);
    void bind_only();
    void accept_client();
    void check_return(int ret_code, int socket, const char* msg);
    void record_error(int ret_code, int err, int socket, const char* msg);
    void exchange(char* result, char* tosend);
    void take(const netStep_t& step, int socket);

    void winsocket_init();
    int init_non_block(int sock);
    int sock_close(int sock);
    int get_sock_error();
};
