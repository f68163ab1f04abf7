// The move exchange with the other instance, once a frame while the network peer plays one
// colour: sending this side's move text, and applying what arrives, moves for the peer's
// colour and "reset", in the order they were sent, however the stream cut them.
#include <cstdio>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "MenuTree.h"
#include "NetClient.h"
#include "NetMessage.h"
#include "NetServer.h"
#include "SpielFeld.h"
#include "kicontroller.h"

void Display::exchangeMoves() {
    // While the server waits, this poll accepts the client; the game starts with it.
    if (!server->is_connected()) {
        server->do_work(receive, nullptr);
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
        if (split.reason != nullptr) std::printf("message ignored: %s\n", split.reason);
        for (size_t i = 0; i < split.count; ++i) applyPeerMessage(split.messages[i]);
    }

    if (!(viaClient ? client->is_ok() : server->is_ok())) peerLost();
}

// One message of the peer, judged in the position the messages before it have left.
void Display::applyPeerMessage(const netMessage_t& m) {
    if (m.kind == NET_RESET) {
        globalFeld->aufstellen();
        newGame();
        madeMove();
        return;
    }
    if (playerTurn < 0)
        std::printf("move not applied: the game is over\n");
    else if (kindToMove() != REMOTE)
        std::printf("move not applied: it is not the peer's turn\n");
    else
        applyMove(m.vonX, m.vonY, m.nachX, m.nachY);
    bitfield_valid = false;
    madeMove();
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
}
