// The move exchange with the other instance, once a frame while the network peer plays one
// colour: sending this side's move text, and applying what arrives, moves for the peer's
// colour and "reset", in the order they were sent, however the stream cut them. Also the
// restart both sides agree on, and the end of a connection: a lost peer, or a stranger that
// connected to a waiting host.
#include <cstdio>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "MenuTree.h"
#include "NetClient.h"
#include "NetConnection.h"
#include "NetMessage.h"
#include "NetServer.h"
#include "SpielFeld.h"
#include "kicontroller.h"
#include "netsocket.h"

namespace {

const char RESET_TEXT[] = "reset";

// The host plays White and waits for Black to join.
bool hostsTheGame(const Display& d) {
    return d.config_Player2 == REMOTE;
}

}  // namespace

void Display::exchangeMoves() {
    const bool hosting = hostsTheGame(*this);
    // While the server waits, this poll accepts the client; the game starts with it.
    if (hosting && !server->is_connected()) {
        server->do_work(receive, nullptr);
        if (!server->is_ok()) {
            // An accept that failed for good: hosting has ended as if a peer were lost.
            char why[200], reason[200];
            server->get_error(why);
            server->get_reason(reason);
            netPrintFailure("hosting", why, reason);
            peerLost();
            return;
        }
        if (server->is_connected()) startNetworkGame();
    }

    const bool viaClient = client->is_connected();
    if (!viaClient && !server->is_connected()) return;
    char* tosend = nullptr;
    if (msgtosend[0] != '\0') {
        std::printf("sending %s\n", msgtosend);
        tosend = msgtosend;
    }
    int received = 0;
    if (viaClient) {
        client->do_work(receive, tosend);
        received = client->received;
    } else {
        server->do_work(receive, tosend);
        received = server->received;
    }
    msgtosend[0] = '\0';

    if (received > 0) {
        // The peer's bytes are shown escaped: raw, they could work the terminal.
        char shown[4 * NET_READ_MAX + 8];
        std::printf("receiving [%s] (%d)\n", netPrintable(receive, received, shown, sizeof shown),
                    received);
        // TCP delivers a byte stream: one receive may end inside a message, or hold several.
        netSplit_t split;
        netSplitMessages(receiveTail, receive, size_t(received), split);
        if (split.reason != nullptr) {
            std::printf("message ignored: %s\n", split.reason);
            if (hosting && !peerProven) {
                dropStranger(split.reason);
                return;
            }
        }
        if (split.count > 0) peerProven = true;
        // In the order they were sent, for as long as the connection stands: where it fails,
        // the game ends as it stands then, and what came after belongs to no game.
        for (size_t i = 0; i < split.count; ++i)
            if (!applyPeerMessage(split.messages[i])) return;
    }

    char why[200];
    if (connectionFailure(why)) connectionFailed(why);
}

// One message of the peer, judged in the position the messages before it have left. False
// when the connection failed on it (and the failure has been dealt with).
bool Display::applyPeerMessage(const netMessage_t& m) {
    if (m.kind == NET_RESET) {
        if (restartsUnconfirmed > 0) {
            // The peer has set up anew as well (it answered, or it restarted at the same
            // moment): what it sends from here on belongs to the new game.
            --restartsUnconfirmed;
            std::printf("restart confirmed by the peer\n");
            return true;
        }
        // The answer tells the peer where this side's moves of the old game end: it sets up
        // anew at once, but ignores what it receives until the answer arrives. It goes first:
        // a restart that cannot be answered has no game to start, and the board keeps the
        // position the connection was lost in.
        if (!sendNow(RESET_TEXT)) return false;
        globalFeld->aufstellen();
        newGame();
        madeMove();
        return true;
    }
    if (restartsUnconfirmed > 0) {
        // Sent before the peer saw this side's restart: a move of the game that has ended.
        std::printf("move not applied: the peer has not seen the restart yet\n");
        return true;
    }
    if (playerTurn < 0)
        std::printf("move not applied: the game is over\n");
    else if (kindToMove() != REMOTE)
        std::printf("move not applied: it is not the peer's turn\n");
    else
        applyMove(m.vonX, m.vonY, m.nachX, m.nachY);
    bitfield_valid = false;
    madeMove();
    return true;
}

void Display::restartGame() {
    newGame();
    globalFeld->aufstellen();
    if (remotePlays() && (client->is_connected() || server->is_connected())) {
        ++restartsUnconfirmed;
        if (!sendNow(RESET_TEXT)) return;
    }
    madeMove();
}

// Hands a text to the endpoint of the game at once, behind anything still waiting to go out.
// A connection that has failed, in this send or earlier in the same poll, ends the game;
// false then.
bool Display::sendNow(const char* text) {
    char buffer[NET_LONGEST_MESSAGE + 1];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    if (client->is_connected())
        client->do_work(nullptr, buffer);
    else if (server->is_connected())
        server->do_work(nullptr, buffer);
    char why[200];
    if (!connectionFailure(why)) return true;
    connectionFailed(why);
    return false;
}

// Whether the endpoint of this side's network game has recorded an error, and which.
bool Display::connectionFailure(char* why) {
    if (hostsTheGame(*this)) {
        if (server->is_ok()) return false;
        server->get_error(why);
    } else {
        if (client->is_ok()) return false;
        client->get_error(why);
    }
    return true;
}

void Display::connectionFailed(const char* why) {
    if (hostsTheGame(*this) && !peerProven)
        dropStranger(why);
    else
        peerLost();
}

// A connection that failed or sent something else before its first message was no joiner
// (a port scan, a browser, a stray program): the host forgets it and waits on for the real
// one. A stranger that stays silent cannot be told from a joiner who waits for White's
// first move; it stays the game until the player restarts hosting or quits it.
void Display::dropStranger(const char* why) {
    std::printf(
        "not a player: the connection from %s failed before its first message (%s); "
        "waiting for a client again\n",
        inet_ntoa(server->remote.sin_addr), why);
    server->listen_mode();
    if (!server->is_ok()) {
        peerLost();
        return;
    }
    startNetworkGame();
    menu_waitAgain();
}

// The connection is gone, and with it the network game; nothing listens for a new peer until
// the player hosts again.
void Display::peerLost() {
    std::printf("disconnected...\n");
    client->disconnect();
    server->stop_listening();
    endNetworkGame();
    menu_networkLost();
}

// Nobody plays any more, so the menu cannot resume a game whose peer is gone; the board
// stays on view behind the menu.
void Display::endNetworkGame() {
    if (!remotePlays()) return;
    config_Player1 = config_Player2 = NOTPLAYING;
    enable_local_input = false;
    delete myKI;
    myKI = nullptr;
    msgtosend[0] = '\0';
    receiveTail.length = 0;
    restartsUnconfirmed = 0;
    peerProven = false;
}
