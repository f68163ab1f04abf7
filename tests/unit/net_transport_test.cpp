// The network endpoints on real loopback sockets, port 7355: connection set-up, the
// exchange, what peers that close, reset or flood the connection cause, and the time limit
// of the client's connect.
//
// Other programs on this machine may hold the port for a while, so every test first waits
// (bounded) until it can have the port. Tests also end their connections so that no
// TIME_WAIT entry is left on port 7355: such an entry keeps the next server from binding
// for a minute.
#include "NetClient.h"
#include "NetServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const auto PORT_WAIT = seconds(120);
const auto IO_WAIT = seconds(10);

bool waitUntil(const std::function<bool()>& done, Clock::duration limit = IO_WAIT) {
    auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

sockaddr_in loopback() {
    sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons(NET_PORT);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A server that has bound the port, once whoever held it has let go.
std::unique_ptr<NetServer> bindServer() {
    auto deadline = Clock::now() + PORT_WAIT;
    for (;;) {
        auto s = std::make_unique<NetServer>();
        if (s->is_ok() || Clock::now() > deadline) return s;
        s.reset();
        std::this_thread::sleep_for(milliseconds(200));
    }
}

// A plain socket bound to 127.0.0.1:7355 (not yet listening), once the port is free. Like
// the game's server it allows address reuse, so connections of earlier tests that linger
// in the kernel's wait state do not hold it up.
int bindRawPort() {
    auto deadline = Clock::now() + PORT_WAIT;
    for (;;) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = loopback();
        if (bind(s, (sockaddr*)&a, sizeof(a)) == 0) return s;
        close(s);
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(milliseconds(200));
    }
}

// Makes the next close of fd reset the connection instead of closing it in order, so
// neither end keeps a TIME_WAIT entry.
void resetOnClose(int fd) {
    linger l;
    l.l_onoff = 1;
    l.l_linger = 0;
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
}

void abortClose(int fd) {
    if (fd == -1) return;
    resetOnClose(fd);
    close(fd);
}

int rawConnect() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback();
    if (connect(s, (sockaddr*)&a, sizeof(a)) != 0) {
        close(s);
        return -1;
    }
    return s;
}

int bytesQueued(int fd) {
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) == -1) return -1;
    return n;
}

// Reads exactly n bytes from a blocking socket (or fewer if it closes or times out).
std::string rawRead(int fd, size_t n) {
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    std::string got;
    char buf[512];
    while (got.size() < n) {
        ssize_t r = recv(fd, buf, std::min(sizeof(buf), n - got.size()), 0);
        if (r <= 0) break;
        got.append(buf, (size_t)r);
    }
    return got;
}

bool nothingToRead(int fd) {
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) == -1 && errno == EAGAIN;
}

// The caller's receive buffer: exactly the 201 characters the endpoints may fill, followed by
// a guard that must stay untouched.
class ResultBuffer {
public:
    static const size_t SIZE = 201;
    static const size_t GUARD = 64;
    ResultBuffer() : bytes_(SIZE + GUARD, '#') {}
    char* get() { return bytes_.data(); }
    std::string text() const { return std::string(bytes_.data()); }
    bool guardIntact() const {
        for (size_t i = SIZE; i < SIZE + GUARD; ++i)
            if (bytes_[i] != '#') return false;
        return true;
    }

private:
    std::vector<char> bytes_;
};

std::string errorOf(NetServer& s) {
    char e[200];
    s.get_error(e);
    return e;
}

std::string errorOf(NetClient& c) {
    char e[200];
    c.get_error(e);
    return e;
}

// Polls until something arrives (or the wait runs out); returns what arrived.
template <class Endpoint>
std::string receiveNext(Endpoint& e) {
    ResultBuffer buf;
    waitUntil([&] {
        e.do_work(buf.get(), nullptr);
        return buf.text() != "" || !e.is_ok();
    });
    return buf.text();
}

bool acceptClient(NetServer& s) {
    return waitUntil([&] {
        s.do_work(nullptr, nullptr);
        return s.is_connected() || !s.is_ok();
    });
}

char LOOPBACK_TEXT[] = "127.0.0.1";

// A server and a client of this process connected to each other. The client is declared
// last, so it is destroyed first and the in-order close starts on its side.
struct Pair {
    std::unique_ptr<NetServer> server;
    std::unique_ptr<NetClient> client;
};

void connectPair(Pair& p) {
    p.server = bindServer();
    ASSERT_TRUE(p.server->is_ok()) << errorOf(*p.server);
    p.server->listen_mode();
    ASSERT_EQ(p.server->listen_state, 1);
    p.client = std::make_unique<NetClient>();
    p.client->connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(p.client->is_connected()) << errorOf(*p.client);
    ASSERT_TRUE(acceptClient(*p.server)) << errorOf(*p.server);
    ASSERT_TRUE(p.server->is_connected());
}

// One endpoint under test, connected to a raw socket of this test (the peer), so the test
// can make the peer do what a real instance never would.
struct Link {
    std::string side;
    std::unique_ptr<NetServer> server;
    std::unique_ptr<NetClient> client;
    int listener = -1;
    int peer = -1;

    void poll(char* result, char* tosend) {
        if (server)
            server->do_work(result, tosend);
        else
            client->do_work(result, tosend);
    }
    bool ok() { return server ? server->is_ok() : client->is_ok(); }
    bool isConnected() { return server ? server->is_connected() : client->is_connected(); }
    std::string error() { return server ? errorOf(*server) : errorOf(*client); }
    int fd() { return server ? server->new_sock : client->sock; }
    int state() { return server ? server->listen_state : client->client_state; }
    int stateAfterError() { return server ? 0 : 1; }

    ~Link() {
        client.reset();
        abortClose(peer);
        server.reset();
        if (listener != -1) close(listener);
    }
};

// The server under test, its peer a raw client.
void linkServer(Link& l) {
    l.side = "server";
    l.server = bindServer();
    ASSERT_TRUE(l.server->is_ok()) << errorOf(*l.server);
    l.server->listen_mode();
    l.peer = rawConnect();
    ASSERT_NE(l.peer, -1);
    ASSERT_TRUE(acceptClient(*l.server)) << errorOf(*l.server);
}

// The client under test, its peer a raw listener's accepted socket. The peer sits on port
// 7355, so when it closes first the client must answer with a reset rather than an in-order
// close, or the peer's end would linger in TIME_WAIT.
void linkClient(Link& l) {
    l.side = "client";
    l.listener = bindRawPort();
    ASSERT_NE(l.listener, -1);
    ASSERT_EQ(listen(l.listener, 1), 0);
    l.client = std::make_unique<NetClient>();
    l.client->connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(l.client->is_connected()) << errorOf(*l.client);
    resetOnClose(l.client->sock);
    l.peer = accept(l.listener, nullptr, nullptr);
    ASSERT_NE(l.peer, -1);
}

using LinkMaker = void (*)(Link&);
const LinkMaker BOTH_SIDES[] = {linkServer, linkClient};

// Starts the scripted peer with its standard output on a pipe and every other descriptor of
// this process closed, so it holds none of our sockets.
struct ScriptedPeer {
    pid_t pid = -1;
    FILE* out = nullptr;

    bool start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>("python3"));
            argv.push_back(const_cast<char*>(NET_PEER_SCRIPT));
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fdopen(fds[0], "r");
        return pid > 0;
    }
    std::string readLine() {
        char line[100] = "";
        if (!fgets(line, sizeof(line), out)) return "";
        return line;
    }
    int finish() {
        int status = -1;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~ScriptedPeer() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out) fclose(out);
    }
};

std::string peerPayload(size_t n) {
    std::string p;
    for (size_t i = 0; i < n; ++i) p += (char)((i * 7 + 3) % 255 + 1);
    return p;
}

TEST(NetServer, PollsWithoutAClientReturnNothingAndKeepWaiting) {
    auto s = bindServer();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    EXPECT_EQ(errorOf(*s), "everything ok");
    EXPECT_EQ(s->listen_state, 0);
    EXPECT_EQ(s->new_sock, -1);
    EXPECT_EQ(s->sin_size, 16u);
    EXPECT_EQ(s->local.sin_port, htons(7355));
    EXPECT_EQ(s->local.sin_addr.s_addr, htonl(INADDR_ANY));

    char text[] = "5;2-6;2";
    ResultBuffer buf;
    strcpy(buf.get(), "stale");
    s->do_work(buf.get(), text);  // not listening yet: nothing happens
    EXPECT_EQ(buf.text(), "");
    EXPECT_EQ(s->listen_state, 0);

    s->listen_mode();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    EXPECT_EQ(s->listen_state, 1);
    for (int i = 0; i < 20; ++i) {
        strcpy(buf.get(), "stale");
        s->do_work(buf.get(), text);
        EXPECT_EQ(buf.text(), "");
    }
    EXPECT_EQ(s->listen_state, 1);
    EXPECT_FALSE(s->is_connected());
    EXPECT_TRUE(s->is_ok());
    EXPECT_TRUE(buf.guardIntact());
}

TEST(NetServer, AcceptingPollNeitherReceivesNorSends) {
    auto s = bindServer();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    s->listen_mode();
    int peer = rawConnect();
    ASSERT_NE(peer, -1);
    ASSERT_EQ(send(peer, "early", 5, 0), 5);

    char lost[] = "lost";
    ResultBuffer buf;
    ASSERT_TRUE(waitUntil([&] {
        s->do_work(buf.get(), lost);
        EXPECT_EQ(buf.text(), "");
        return s->is_connected();
    }));
    EXPECT_EQ(s->listen_state, 2);
    EXPECT_NE(s->new_sock, -1);
    sockaddr_in mine;
    socklen_t len = sizeof(mine);
    getsockname(peer, (sockaddr*)&mine, &len);
    EXPECT_EQ(s->remote.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(s->remote.sin_port, mine.sin_port);

    // The peer's text waits for the next poll; the text given to the accepting poll is gone.
    ASSERT_TRUE(waitUntil([&] { return bytesQueued(s->new_sock) >= 5; }));
    EXPECT_TRUE(nothingToRead(peer));
    char after[] = "after";
    s->do_work(buf.get(), after);
    EXPECT_EQ(buf.text(), "early");
    EXPECT_EQ(rawRead(peer, 5), "after");
    abortClose(peer);
}

TEST(NetTransport, TextsTravelBothWays) {
    Pair p;
    connectPair(p);
    EXPECT_EQ(p.client->client_state, 2);
    EXPECT_EQ(p.client->destination.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(p.client->destination.sin_port, htons(7355));

    for (std::string text : {"5;2-6;2", "15;7-14;7", "reset"}) {
        std::vector<char> t(text.begin(), text.end());
        t.push_back('\0');
        p.client->do_work(nullptr, t.data());
        EXPECT_EQ(receiveNext(*p.server), text);
        p.server->do_work(nullptr, t.data());
        EXPECT_EQ(receiveNext(*p.client), text);
    }
    EXPECT_TRUE(p.server->is_ok()) << errorOf(*p.server);
    EXPECT_TRUE(p.client->is_ok()) << errorOf(*p.client);
}

TEST(NetTransport, TwoTextsBetweenPollsArriveAsOne) {
    Pair p;
    connectPair(p);
    char move[] = "5;2-6;2", reset[] = "reset";
    p.client->do_work(nullptr, move);
    p.client->do_work(nullptr, reset);
    ASSERT_TRUE(waitUntil([&] { return bytesQueued(p.server->new_sock) >= 12; }));
    ResultBuffer buf;
    p.server->do_work(buf.get(), nullptr);
    EXPECT_EQ(buf.text(), "5;2-6;2reset");
}

TEST(NetTransport, BurstLongerThanOneReceiveIsSplitOverPolls) {
    std::string burst;
    for (int i = 0; i < 300; ++i) burst += (char)('A' + i % 26);
    for (LinkMaker make : BOTH_SIDES) {
        Link l;
        make(l);
        SCOPED_TRACE(l.side);
        ASSERT_EQ(send(l.peer, burst.data(), burst.size(), 0), 300);
        ASSERT_TRUE(waitUntil([&] { return bytesQueued(l.fd()) >= 300; }));

        ResultBuffer buf;
        l.poll(buf.get(), nullptr);
        EXPECT_EQ(buf.text(), burst.substr(0, 200));
        l.poll(buf.get(), nullptr);
        EXPECT_EQ(buf.text(), burst.substr(200));
        l.poll(buf.get(), nullptr);
        EXPECT_EQ(buf.text(), "");
        EXPECT_TRUE(buf.guardIntact());
        EXPECT_TRUE(l.ok()) << l.error();
        EXPECT_TRUE(l.isConnected());
    }
}

TEST(NetTransport, FloodFromScriptedPeerArrivesWholeInBoundedPieces) {
    const size_t N = 5000;
    const std::string expected = peerPayload(N);
    for (bool serverSide : {true, false}) {
        SCOPED_TRACE(serverSide ? "server" : "client");
        ScriptedPeer peer;
        std::unique_ptr<NetServer> s;
        std::unique_ptr<NetClient> c;
        if (serverSide) {
            s = bindServer();
            ASSERT_TRUE(s->is_ok()) << errorOf(*s);
            s->listen_mode();
            ASSERT_TRUE(peer.start({"flood", std::to_string(N)}));
            ASSERT_TRUE(acceptClient(*s)) << errorOf(*s);
        } else {
            ASSERT_TRUE(peer.start({"host-flood", std::to_string(N)}));
            ASSERT_EQ(peer.readLine(), "ready\n");
            c = std::make_unique<NetClient>();
            c->connect_server(LOOPBACK_TEXT);
            ASSERT_TRUE(c->is_connected()) << errorOf(*c);
            resetOnClose(c->sock);  // the peer closes first, from port 7355
        }
        auto poll = [&](char* r) { s ? s->do_work(r, nullptr) : c->do_work(r, nullptr); };
        auto ok = [&] { return s ? s->is_ok() : c->is_ok(); };

        std::string got;
        ResultBuffer buf;
        bool ended = waitUntil([&] {
            poll(buf.get());
            EXPECT_LE(buf.text().size(), 200u);
            got += buf.text();
            return !ok();
        });
        EXPECT_TRUE(ended);
        EXPECT_TRUE(buf.guardIntact());
        EXPECT_EQ(got.size(), N);
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(s ? errorOf(*s) : errorOf(*c), "connection terminated");
        c.reset();
        int status = peer.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(NetTransport, PeerGoingAwayIsRecordedAndSticks) {
    struct Case {
        const char* how;
        bool reset;
        const char* error;
    };
    const Case cases[] = {
        {"closes", false, "connection terminated"},
        {"resets", true, "receiving message failed"},
    };
    for (const Case& k : cases) {
        for (LinkMaker make : BOTH_SIDES) {
            Link l;
            make(l);
            SCOPED_TRACE(l.side + std::string(" whose peer ") + k.how);
            if (k.reset)
                abortClose(l.peer);
            else
                close(l.peer);
            l.peer = -1;

            // The send in the failing poll must not replace the first error.
            char move[] = "5;2-6;2";
            ResultBuffer buf;
            ASSERT_TRUE(waitUntil([&] {
                l.poll(buf.get(), move);
                return !l.ok();
            }));
            EXPECT_EQ(l.error(), k.error);
            EXPECT_FALSE(l.isConnected());
            EXPECT_EQ(l.state(), l.stateAfterError());
            EXPECT_EQ(l.fd(), -1);
            if (l.server) {
                EXPECT_NE(l.server->sock, -1) << "the port must stay open";
            }

            char reset[] = "reset";
            l.poll(buf.get(), reset);
            EXPECT_EQ(buf.text(), "");
            EXPECT_EQ(l.error(), k.error);
        }
    }
}

TEST(NetTransport, EmptyTextToSendSendsNothingAndKeepsTheConnection) {
    for (LinkMaker make : BOTH_SIDES) {
        Link l;
        make(l);
        SCOPED_TRACE(l.side);
        char empty[] = "";
        ResultBuffer buf;
        l.poll(buf.get(), empty);
        l.poll(nullptr, empty);
        EXPECT_TRUE(l.ok()) << l.error();
        EXPECT_TRUE(l.isConnected());
        char reset[] = "reset";
        l.poll(nullptr, reset);
        EXPECT_EQ(rawRead(l.peer, 5), "reset");
        EXPECT_TRUE(nothingToRead(l.peer));
    }
}

TEST(NetTransport, SendingToAResetPeerFailsWithoutEndingTheProcess) {
    for (LinkMaker make : BOTH_SIDES) {
        Link l;
        make(l);
        SCOPED_TRACE(l.side);
        abortClose(l.peer);
        l.peer = -1;
        ASSERT_TRUE(waitUntil([&] {
            pollfd p{l.fd(), POLLIN, 0};
            return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP));
        }));
        char move[] = "5;2-6;2";
        for (int i = 0; i < 3; ++i) l.poll(nullptr, move);
        EXPECT_EQ(l.error(), "sending message failed");
        EXPECT_FALSE(l.isConnected());
        EXPECT_EQ(l.fd(), -1);
    }
}

TEST(NetTransport, TextLargerThanTheSocketTakesIsReportedAsFragmented) {
    Link l;
    linkServer(l);
    // Far more than the kernel buffers for a peer that does not read: one send can take only
    // a part of it.
    std::vector<char> huge(32 << 20, 'x');
    huge.back() = '\0';
    l.poll(nullptr, huge.data());
    EXPECT_EQ(l.error(), "fragmentation occurred");
    EXPECT_FALSE(l.isConnected());
    EXPECT_EQ(l.fd(), -1);
}

TEST(NetTransport, ClientLeavesAndJoinsAgain) {
    Pair p;
    connectPair(p);
    p.client->disconnect();
    EXPECT_FALSE(p.client->is_connected());
    EXPECT_EQ(p.client->client_state, 1);
    EXPECT_EQ(p.client->sock, -1);

    ResultBuffer buf;
    ASSERT_TRUE(waitUntil([&] {
        p.server->do_work(buf.get(), nullptr);
        return !p.server->is_ok();
    }));
    EXPECT_EQ(errorOf(*p.server), "connection terminated");
    p.server->disconnect();
    EXPECT_TRUE(p.server->is_ok());
    EXPECT_EQ(errorOf(*p.server), "everything ok");
    EXPECT_EQ(p.server->listen_state, 1);
    EXPECT_EQ(p.server->new_sock, -1);

    p.client->connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(p.client->is_connected()) << errorOf(*p.client);
    ASSERT_TRUE(acceptClient(*p.server)) << errorOf(*p.server);
    char move[] = "1;6-1;4";
    p.client->do_work(nullptr, move);
    EXPECT_EQ(receiveNext(*p.server), "1;6-1;4");
}

TEST(NetTransport, ServerDropsItsClientAndAcceptsAnother) {
    Pair p;
    connectPair(p);
    // The server closes first from port 7355; the client's reset keeps that end out of
    // TIME_WAIT.
    resetOnClose(p.client->sock);
    p.server->disconnect();
    EXPECT_FALSE(p.server->is_connected());
    EXPECT_EQ(p.server->listen_state, 1);
    EXPECT_EQ(p.server->new_sock, -1);

    ResultBuffer buf;
    ASSERT_TRUE(waitUntil([&] {
        p.client->do_work(buf.get(), nullptr);
        return !p.client->is_ok();
    }));
    EXPECT_EQ(errorOf(*p.client), "connection terminated");
    EXPECT_EQ(p.client->client_state, 1);
    p.client->disconnect();

    p.client->connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(p.client->is_ok()) << errorOf(*p.client);
    EXPECT_EQ(errorOf(*p.client), "everything ok");
    ASSERT_TRUE(acceptClient(*p.server)) << errorOf(*p.server);
    char move[] = "5;2-6;2";
    p.server->do_work(nullptr, move);
    EXPECT_EQ(receiveNext(*p.client), "5;2-6;2");
}

TEST(NetServer, DisconnectBeforeListeningLeavesThePortUsable) {
    // Choosing a local game disconnects both endpoints, whether or not the server ever
    // listened; polling it afterwards must not cost the port.
    auto s = bindServer();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    s->disconnect();
    ResultBuffer buf;
    for (int i = 0; i < 3; ++i) s->do_work(buf.get(), nullptr);
    EXPECT_TRUE(s->is_ok()) << errorOf(*s);
    EXPECT_NE(s->sock, -1);

    s->listen_mode();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    NetClient c;
    c.connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(c.is_connected()) << errorOf(c);
    EXPECT_TRUE(acceptClient(*s)) << errorOf(*s);
}

// Two instances bind the port as they start (both allow address reuse); the one that
// hosts first gets it, and the other's listen fails. One started while a host listens
// cannot even bind.
TEST(NetServer, OfTwoServersTheFirstToListenGetsThePort) {
    auto started = bindServer();
    ASSERT_TRUE(started->is_ok()) << errorOf(*started);
    NetServer later;
    ASSERT_TRUE(later.is_ok()) << errorOf(later);

    later.listen_mode();
    ASSERT_TRUE(later.is_ok()) << errorOf(later);
    started->listen_mode();
    EXPECT_FALSE(started->is_ok());
    EXPECT_EQ(errorOf(*started), "listening for incoming connections failed");
    EXPECT_EQ(started->sock, -1);
    EXPECT_EQ(started->listen_state, 0);
    ResultBuffer buf;
    started->do_work(buf.get(), nullptr);
    EXPECT_EQ(buf.text(), "");
    // Hosting again tries the port afresh: refused while the other listens ...
    started->listen_mode();
    EXPECT_EQ(errorOf(*started), "binding to socket failed");

    NetServer third;
    EXPECT_FALSE(third.is_ok());
    EXPECT_EQ(errorOf(third), "binding to socket failed");

    NetClient c;
    c.connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(c.is_connected()) << errorOf(c);
    EXPECT_TRUE(acceptClient(later)) << errorOf(later);

    // ... and taken at once when the other stops hosting.
    c.disconnect();
    later.stop_listening();
    started->listen_mode();
    ASSERT_TRUE(started->is_ok()) << errorOf(*started);
    NetClient d;
    d.connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(d.is_connected()) << errorOf(d);
    EXPECT_TRUE(acceptClient(*started)) << errorOf(*started);
}

// Another program on the game's port: one that listened before the game started keeps the
// game from binding it at all; one that binds after the game (allowing address reuse, as
// most servers do; without it the game's bound port refuses it) and listens keeps the game
// from listening. Either way the reason names the port.
TEST(NetServer, AnotherProgramOnThePortIsNamedAsTheReasonHostingFails) {
    const std::string inUse = "port 7355 is in use by another program";
    {
        // Listening before the game starts, without address reuse, on every address.
        int other = -1;
        auto deadline = Clock::now() + PORT_WAIT;
        for (;;) {
            other = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = loopback();
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            if (bind(other, (sockaddr*)&a, sizeof a) == 0 && listen(other, 1) == 0) break;
            close(other);
            other = -1;
            if (Clock::now() > deadline) break;
            std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_NE(other, -1);
        NetServer s;
        s.listen_mode();
        EXPECT_FALSE(s.is_ok());
        EXPECT_EQ(errorOf(s), "binding to socket failed");
        char reason[200];
        s.get_reason(reason);
        EXPECT_EQ(reason, inUse);
        close(other);
    }
    {
        auto s = bindServer();
        ASSERT_TRUE(s->is_ok()) << errorOf(*s);
        int plain = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback();
        EXPECT_EQ(bind(plain, (sockaddr*)&a, sizeof a), -1);
        EXPECT_EQ(errno, EADDRINUSE);
        close(plain);
        int other = bindRawPort();
        ASSERT_NE(other, -1);
        ASSERT_EQ(listen(other, 1), 0);
        s->listen_mode();
        EXPECT_FALSE(s->is_ok());
        EXPECT_EQ(errorOf(*s), "listening for incoming connections failed");
        char reason[200];
        s->get_reason(reason);
        EXPECT_EQ(reason, inUse);
        // Once the other program has gone, hosting works and the reason is gone too.
        close(other);
        s->listen_mode();
        EXPECT_TRUE(s->is_ok()) << errorOf(*s);
        s->get_reason(reason);
        EXPECT_STREQ(reason, "");
    }
}

// A host that ended its game by closing the connection leaves the port in the kernel's wait
// state for about a minute; a host started right after must still be able to host.
TEST(NetServer, AHostCanHostAgainRightAfterClosingAGame) {
    {
        auto first = bindServer();
        ASSERT_TRUE(first->is_ok()) << errorOf(*first);
        first->listen_mode();
        NetClient c;
        c.connect_server(LOOPBACK_TEXT);
        ASSERT_TRUE(c.is_connected()) << errorOf(c);
        ASSERT_TRUE(acceptClient(*first)) << errorOf(*first);
        first->disconnect();  // the host closes first, so its side waits
    }
    NetServer again;
    EXPECT_TRUE(again.is_ok()) << errorOf(again);
    again.listen_mode();
    EXPECT_TRUE(again.is_ok()) << errorOf(again);
    NetClient c;
    c.connect_server(LOOPBACK_TEXT);
    EXPECT_TRUE(c.is_connected()) << errorOf(c);
    EXPECT_TRUE(acceptClient(again)) << errorOf(again);
}

// A game that ended with the peer's reset leaves the host able to host again at once, and
// a socket that listens only while this instance hosts: at the start, after a local game is
// chosen, after the error, joiners are refused.
TEST(NetServer, HostsAgainAtOnceAfterAResetAndListensOnlyWhileHosting) {
    auto s = bindServer();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    EXPECT_EQ(rawConnect(), -1) << "bound, not hosting";

    s->listen_mode();
    int peer = rawConnect();
    ASSERT_NE(peer, -1);
    ASSERT_TRUE(acceptClient(*s)) << errorOf(*s);
    abortClose(peer);
    ResultBuffer buf;
    ASSERT_TRUE(waitUntil([&] {
        s->do_work(buf.get(), nullptr);
        return !s->is_ok();
    }));
    EXPECT_EQ(errorOf(*s), "receiving message failed");

    // What the game does when its peer is gone: nobody may join the game that is over.
    s->stop_listening();
    EXPECT_TRUE(s->is_ok());
    EXPECT_EQ(rawConnect(), -1) << "after the error";

    s->listen_mode();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    peer = rawConnect();
    ASSERT_NE(peer, -1);
    EXPECT_TRUE(acceptClient(*s)) << errorOf(*s);
    abortClose(peer);

    s->stop_listening();
    EXPECT_FALSE(s->is_connected());
    EXPECT_EQ(rawConnect(), -1) << "after a local game was chosen";
    s->listen_mode();  // and hosting once more without anything in between
    peer = rawConnect();
    ASSERT_NE(peer, -1);
    EXPECT_TRUE(acceptClient(*s)) << errorOf(*s);
    abortClose(peer);
}

// One game a connection: while a client plays, a third machine's join is refused at once
// (nothing listens), and the port is the host's again when the game's client has gone.
TEST(NetServer, WhileAClientPlaysNobodyElseCanJoin) {
    Pair p;
    connectPair(p);
    EXPECT_EQ(rawConnect(), -1) << "a third machine got in";
    EXPECT_TRUE(p.server->is_ok()) << errorOf(*p.server);

    abortClose(p.client->sock);
    p.client->sock = -1;
    ResultBuffer buf;
    ASSERT_TRUE(waitUntil([&] {
        p.server->do_work(buf.get(), nullptr);
        return !p.server->is_ok();
    }));
    p.server->disconnect();  // still hosting: waits for the next client
    EXPECT_EQ(p.server->listen_state, 1);
    int next = rawConnect();
    ASSERT_NE(next, -1);
    EXPECT_TRUE(acceptClient(*p.server)) << errorOf(*p.server);
    abortClose(next);
}

// An accept that fails for a while (here: no descriptor left for the connection) costs
// neither the port nor the waiting: it is told once, and a later poll takes the client.
TEST(NetServer, AnAcceptThatFailsForAWhileIsTriedAgain) {
    auto s = bindServer();
    ASSERT_TRUE(s->is_ok()) << errorOf(*s);
    s->listen_mode();
    int peer = rawConnect();
    ASSERT_NE(peer, -1);

    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    const int lowestFree = dup(0);
    ASSERT_NE(lowestFree, -1);
    close(lowestFree);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(lowestFree);
    testing::internal::CaptureStdout();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    ResultBuffer buf;
    for (int i = 0; i < 5; ++i) s->do_work(buf.get(), nullptr);
    setrlimit(RLIMIT_NOFILE, &before);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(s->is_ok()) << errorOf(*s);
    EXPECT_EQ(s->listen_state, 1);
    EXPECT_FALSE(s->is_connected());
    const std::string told = "accepting a connection failed for now";
    ASSERT_NE(out.find(told), std::string::npos) << out;
    EXPECT_EQ(out.find(told, out.find(told) + 1), std::string::npos) << "told every poll: " << out;

    ASSERT_TRUE(acceptClient(*s)) << errorOf(*s);
    char move[] = "5;2-6;2";
    s->do_work(buf.get(), move);
    EXPECT_EQ(rawRead(peer, 7), "5;2-6;2");
    abortClose(peer);
}

// A peer that does not read fills the connection's buffers; what the socket cannot take then
// waits in the endpoint and goes out on later polls, in order, once the peer reads again.
TEST(NetTransport, TextsASocketCannotTakeYetAreSentLaterInOrder) {
    for (LinkMaker make : BOTH_SIDES) {
        Link l;
        make(l);
        SCOPED_TRACE(l.side);
        const int small = 4096;
        setsockopt(l.fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(l.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);

        std::string sent;
        int texts = 0;
        auto waiting = [&] { return l.server ? l.server->outbox.length : l.client->outbox.length; };
        while (waiting() == 0 && texts < 100000) {
            char text[64];
            snprintf(text, sizeof text, "%d;%d-%d;%d|", texts % 16, texts % 8, texts / 16 % 16,
                     texts / 8 % 8);
            l.poll(nullptr, text);
            ASSERT_TRUE(l.ok()) << l.error();
            sent += text;
            ++texts;
        }
        ASSERT_GT(waiting(), 0) << "the socket never refused a text";
        // Once more with nothing new: what waits is not sent twice or dropped.
        l.poll(nullptr, nullptr);

        std::string got;
        ASSERT_TRUE(waitUntil([&] {
            l.poll(nullptr, nullptr);
            char chunk[65536];
            ssize_t n = recv(l.peer, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) got.append(chunk, size_t(n));
            return got.size() >= sent.size() && waiting() == 0;
        }));
        EXPECT_TRUE(l.ok()) << l.error();
        EXPECT_EQ(got.size(), sent.size());
        EXPECT_TRUE(got == sent) << "the texts arrived out of order or changed";
    }
}

// Both ends of a game ask the system to probe a silent peer soon, so that a vanished one is
// noticed in about a minute instead of never (or a quarter of an hour after a send), and
// give up only after a minute of silence, so that a short loss of the line is ridden out.
TEST(NetTransport, BothEndsWatchTheirConnectionForAVanishedPeer) {
    Pair p;
    connectPair(p);
    for (int fd : {p.server->new_sock, p.client->sock}) {
        SCOPED_TRACE(fd == p.client->sock ? "client" : "server");
        auto option = [fd](int level, int name) {
            int value = -1;
            socklen_t len = sizeof value;
            getsockopt(fd, level, name, &value, &len);
            return value;
        };
        EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), NET_KEEPALIVE_IDLE_S);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), NET_KEEPALIVE_INTERVAL_S);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), NET_KEEPALIVE_PROBES);
        EXPECT_EQ(option(IPPROTO_TCP, TCP_USER_TIMEOUT), NET_GIVE_UP_S * 1000);
    }
}

TEST(NetClient, TextsThatAreNoAddressFailToConnect) {
    // Each of these parses as 255.255.255.255, to which nothing is ever sent.
    const char* texts[] = {"localhost",      "",     "game.example", "999.1.1.1", "127.0.0.1.1",
                           "not an address", nullptr};
    for (const char* t : texts) {
        SCOPED_TRACE(t ? t : "(null)");
        NetClient c;
        std::vector<char> text;
        if (t) text.assign(t, t + strlen(t) + 1);
        c.connect_server(t ? text.data() : nullptr);
        EXPECT_FALSE(c.is_ok());
        EXPECT_EQ(errorOf(c), "connecting to target failed");
        EXPECT_FALSE(c.is_connected());
        EXPECT_EQ(c.client_state, 1);
        EXPECT_EQ(c.sock, -1);
        EXPECT_EQ(c.destination.sin_addr.s_addr, htonl(INADDR_BROADCAST));
        EXPECT_EQ(c.destination.sin_port, htons(7355));
        ResultBuffer buf;
        c.do_work(buf.get(), nullptr);
        EXPECT_EQ(buf.text(), "");
    }
}

// What a player may type into the address box, and what of it is an address.
TEST(NetAddress, OnlyFourDecimalNumbersUpTo255AreAnAddress) {
    const struct {
        const char* text;
        const char* address;  // as the system writes it back; null: refused
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"192.168.1.20", "192.168.1.20"},
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        {"10.0.100.9", "10.0.100.9"},
        // The short and odd forms the old readers take, and where they would lead.
        {"1.2.3", nullptr},       // 1.2.0.3
        {"192.168.1", nullptr},   // 192.168.0.1, often a home router
        {"1.2.3.4 x", nullptr},   // 1.2.3.4
        {"0x7f.1", nullptr},      // 127.0.0.1
        {"0", nullptr},           // this machine
        {"2130706433", nullptr},  // 127.0.0.1
        {"127.1", nullptr},       // 127.0.0.1
        // A leading zero: octal to some readers (010 is 8), decimal to others.
        {"01.2.3.4", nullptr},
        {"127.0.0.01", nullptr},
        {"0177.0.0.1", nullptr},
        {"", nullptr},
        {" 1.2.3.4", nullptr},
        {"1.2.3.4 ", nullptr},
        {"256.1.1.1", nullptr},
        {"1.2.3.256", nullptr},
        {"1000.1.1.1", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1..3.4", nullptr},
        {"1.2.3.", nullptr},
        {".1.2.3", nullptr},
        {"+1.2.3.4", nullptr},
        {"-1.2.3.4", nullptr},
        {"1.2.3.4\n", nullptr},
        {"localhost", nullptr},
        {"::1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        in_addr a;
        a.s_addr = 0x5a5a5a5a;
        const bool ok = net_parse_ipv4(c.text, &a);
        EXPECT_EQ(ok, c.address != nullptr);
        if (ok && c.address != nullptr) {
            char back[INET_ADDRSTRLEN];
            ASSERT_NE(inet_ntop(AF_INET, &a, back, sizeof back), nullptr);
            EXPECT_STREQ(back, c.address);
        } else {
            EXPECT_EQ(a.s_addr, 0x5a5a5a5au) << "a refused text leaves the address alone";
        }
    }
    in_addr a;
    EXPECT_FALSE(net_parse_ipv4(nullptr, &a));
}

// Each of these leads the old readers to this machine, where a host listens: they must fail
// at once, and the host must see no connection at all.
TEST(NetClient, ShortAndOddAddressFormsFailWithoutReachingAListeningHost) {
    int listener = bindRawPort();
    ASSERT_NE(listener, -1);
    ASSERT_EQ(listen(listener, 4), 0);
    const char* texts[] = {"0",           "0x7f.1",     "127.1",     "2130706433",
                           "127.0.0.1 x", "0177.0.0.1", "127.0.0.01"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        std::vector<char> text(t, t + strlen(t) + 1);
        NetClient c;
        c.connect_server(text.data());
        EXPECT_FALSE(c.is_ok());
        EXPECT_FALSE(c.is_connected());
        EXPECT_EQ(errorOf(c), "connecting to target failed");
        char reason[200];
        c.get_reason(reason);
        EXPECT_STREQ(reason, "not an IPv4 address of four numbers 0 to 255");
        pollfd p{listener, POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 200), 0) << "a connection reached the host";
    }
    // The same listener takes the address written out in full.
    NetClient c;
    c.connect_server(LOOPBACK_TEXT);
    ASSERT_TRUE(c.is_connected()) << errorOf(c);
    char reason[200];
    c.get_reason(reason);
    EXPECT_STREQ(reason, "");
    pollfd p{listener, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    abortClose(accept(listener, nullptr, nullptr));
    c.disconnect();
    close(listener);
}

TEST(NetClient, RefusedConnectFailsAndTheNextAttemptConnects) {
    // Holding the port bound but not listening makes every connect to it refused.
    int holder = bindRawPort();
    ASSERT_NE(holder, -1);
    NetClient c;
    c.connect_server(LOOPBACK_TEXT);
    EXPECT_EQ(errorOf(c), "connecting to target failed");
    EXPECT_EQ(c.sock, -1);
    EXPECT_EQ(c.client_state, 1);
    char reason[200];
    c.get_reason(reason);
    EXPECT_STREQ(reason, strerror(ECONNREFUSED));

    ASSERT_EQ(listen(holder, 1), 0);
    c.connect_server(LOOPBACK_TEXT);
    EXPECT_TRUE(c.is_ok()) << errorOf(c);
    EXPECT_EQ(errorOf(c), "everything ok");
    EXPECT_TRUE(c.is_connected());
    EXPECT_EQ(c.client_state, 2);
    c.connect_server(LOOPBACK_TEXT);  // already connected: nothing happens
    EXPECT_TRUE(c.is_connected());
    c.disconnect();
    close(holder);
}

TEST(NetClient, UnansweredConnectGivesUpWithinTheTimeLimit) {
    // A listener that never accepts and whose queue is full: the kernel drops further
    // connection requests without an answer, as an unreachable host would.
    int listener = bindRawPort();
    ASSERT_NE(listener, -1);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> fillers;
    auto startFiller = [&] {
        int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a = loopback();
        connect(f, (sockaddr*)&a, sizeof(a));
        fillers.push_back(f);
        pollfd p{f, POLLOUT, 0};
        return ::poll(&p, 1, 500) == 1;
    };
    ASSERT_TRUE(startFiller()) << "the first connection fits the queue";
    ASSERT_FALSE(startFiller()) << "the queue should be full now";

    NetClient c;
    auto start = Clock::now();
    c.connect_server(LOOPBACK_TEXT);
    auto took = Clock::now() - start;
    EXPECT_EQ(errorOf(c), "connecting to target failed");
    EXPECT_FALSE(c.is_connected());
    EXPECT_EQ(c.sock, -1);
    EXPECT_GE(took, seconds(4));
    EXPECT_LT(took, seconds(15));

    for (int f : fillers) abortClose(f);
    close(listener);
}

TEST(NetTransport, VerboseTracesTellEachStep) {
    Pair p;
    p.server = bindServer();
    ASSERT_TRUE(p.server->is_ok()) << errorOf(*p.server);
    p.client = std::make_unique<NetClient>();
    p.server->verbose = true;
    p.client->verbose = true;

    testing::internal::CaptureStdout();
    ResultBuffer buf;
    p.server->do_work(buf.get(), nullptr);
    p.server->listen_mode();
    p.client->connect_server(LOOPBACK_TEXT);
    acceptClient(*p.server);
    char move[] = "5;2-6;2";
    p.client->do_work(nullptr, move);
    waitUntil([&] { return bytesQueued(p.server->new_sock) >= 7; });
    p.server->do_work(buf.get(), nullptr);
    p.server->do_work(buf.get(), nullptr);
    p.client->disconnect();
    p.client->do_work(buf.get(), nullptr);
    waitUntil([&] {
        p.server->do_work(buf.get(), nullptr);
        return !p.server->is_ok();
    });
    char bad[] = "localhost";
    p.client->connect_server(bad);
    std::string out = testing::internal::GetCapturedStdout();

    const char* expected[] = {
        "Invalid listen_state: 0. call NetServer::listen_mode()\n",
        "trying to listen...[OK]\n",
        "connecting...[OK]\n",
        "[OK]\n[CONNECTED]\n",
        "receiving?\nmessage: [5;2-6;2], 7 bytes\n[OK]\n",
        "receiving?\nnot yet\n",
        "Invalid client_state: 1. call NetClient::connect()\n",
        "connection terminated...\n[NetServer ERROR 0 ERRNO ",
        "MESSAGE: connection terminated]\n",
        "connecting...[NetServer ERROR -1 ERRNO ",
        "MESSAGE: connecting to target failed]\n",
    };
    size_t at = 0;
    for (const char* e : expected) {
        size_t found = out.find(e, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << e << "\nin:\n" << out;
        at = found + strlen(e);
    }
}

}  // namespace
