// The move exchange with the other instance, once a frame while the network peer plays one
// colour: sending this side's move text, and applying what arrives, a move for the peer's
// colour or "reset", once it has been read as exactly such a message.
#include <cstdio>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "MenuTree.h"
#include "NetClient.h"
#include "NetMessage.h"
#include "NetServer.h"
#include "SpielFeld.h"

void Display::exchangeMoves() {
    // While the server waits, this poll accepts the client.
    if (!server->is_connected()) server->do_work(receive, nullptr);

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
        char shown[4 * 200 + 8];
        std::printf("receiving [%s] (%d)\n", netPrintable(receive, received, shown, sizeof shown),
                    received);
        const netMessage_t m = netParseMessage(receive, size_t(received));
        if (m.kind == NET_RESET) {
            globalFeld->aufstellen();
            newGame();
            madeMove();
        } else if (m.kind == NET_MOVE) {
            const playerType toMove = globalFeld->istdran != 0 ? config_Player2 : config_Player1;
            if (toMove == REMOTE && playerTurn >= 0)
                playerTurn = globalFeld->bewegen(m.vonX, m.vonY, m.nachX, m.nachY);
            else
                std::printf("move not applied: it is not the peer's turn\n");
            bitfield_valid = false;
            madeMove();
        } else {
            std::printf("message ignored: %s\n", m.reason);
        }
    }

    if (!(viaClient ? client->is_ok() : server->is_ok())) {
        std::printf("disconnected...\n");
        gamerunning(0, 0);
        menu_activate();
    }
}
