// Every menu of the game and the actions behind its entries: the ways to start a game,
// restarting it, the world, the computer player's level, the display options and quitting.
#include "MenuTree.h"

#include <cstdio>
#include <cstdlib>

#include "Display.h"
#include "NetClient.h"
#include "NetConnection.h"
#include "NetServer.h"
#include "SpielFeld.h"
#include "worlds.h"

myMenuEntry* main_menu = nullptr;
myMenuEntry* world_menu = nullptr;
myMenuEntry* notImplemented = nullptr;
myMenuEntry* kiStrength = nullptr;
myMenuEntry* yesNo = nullptr;
myMenuEntry* options = nullptr;
myMenuEntry* moveImmediately = nullptr;
myMenuEntry* animations = nullptr;
myMenuEntry* colorChoose = nullptr;
myMenuEntry* networkError = nullptr;
myMenuEntry* networkWaiting = nullptr;

static SpielFeld* my_Game = nullptr;
static Display* my_Display = nullptr;
static Worlds* menu_allWorlds = nullptr;
static NetServer* _menu_netserver = nullptr;
static NetClient* _menu_netclient = nullptr;

// The formatted captions of the options menu; replaced at every rebuild.
static const int CAPTION_SIZE = 100;
static char* optionCaptions[3] = {nullptr, nullptr, nullptr};

void menu_setGame(SpielFeld* s, Display* d) {
    my_Game = s;
    my_Display = d;
}

void menu_setWorlds(Worlds* w) {
    menu_allWorlds = w;
}

void menu_setNet(NetServer* server, NetClient* client) {
    _menu_netserver = server;
    _menu_netclient = client;
}

namespace {

void show(myMenuEntry* menu) {
    menu_root = menu;
    menu_activated = true;
}

bool bothPlaying() {
    return my_Display->config_Player1 != NOTPLAYING && my_Display->config_Player2 != NOTPLAYING;
}

// A menu from its title and its entries' captions and actions, counted.
struct Item {
    const char* caption;
    void (*func)(int);
};
template <size_t N>
myMenuEntry* buildMenu(const char* title, const Item (&items)[N]) {
    myMenuEntry* first = nullptr;
    myMenuEntry* last = nullptr;
    for (const Item& item : items) {
        last = add_menu_entry(last, item.caption, item.func);
        if (first == nullptr) first = last;
    }
    first->title = title;
    count_menu_entries(first);
    return first;
}

// A message menu: its single entry carries the title and no caption.
myMenuEntry* messageMenu(const char* title) {
    const Item items[] = {{nullptr, returnToGame}};
    return buildMenu(title, items);
}

// A network game this instance played before it tried to host or join anew has lost its
// connection with the attempt; when the attempt fails, nothing is left to resume.
void networkGameGivenUp() {
    if (my_Display->config_Player1 != REMOTE && my_Display->config_Player2 != REMOTE) return;
    my_Display->endNetworkGame();
    gamerunning(0, 0);
}

// A new way of playing the position on the board. Marks a player left selected would
// otherwise keep a computer player from starting its search.
void startMode(playerType white, playerType black, bool ai) {
    gamerunning(1, ai ? 1 : 0);
    menu_root = main_menu;
    // A game at this machine: no peer, and nobody can join it.
    _menu_netclient->disconnect();
    _menu_netserver->stop_listening();
    my_Display->config_Player1 = white;
    my_Display->config_Player2 = black;
    // Once a king has been taken there is no game left to play on: the new way of playing
    // starts a new one, as "Restart Game" does. A game still running keeps its position.
    if (my_Display->gameOver()) {
        my_Display->restartGame();
        return;
    }
    my_Display->bitfield_valid = false;
    my_Display->madeMove();
}

}  // namespace

void gamerunning(int run, int ai) {
    const bool wasRoot = menu_root != nullptr && menu_root == main_menu;
    if (main_menu != nullptr) menu_free(main_menu);

    myMenuEntry* last = nullptr;
    if (run) {
        last = main_menu = add_menu_entry(nullptr, "Resume Game", returnToGame);
        if (ai) last = add_menu_entry(last, "AI Level", ki_level_menu);
        last = add_menu_entry(last, nullptr, nullptr);
        last = add_menu_entry(last, "Restart Game", reset_Game);
        last = add_menu_entry(last, "Single Player", colorChooserMenu);
    } else {
        last = main_menu = add_menu_entry(nullptr, "Single Player", colorChooserMenu);
    }
    last = add_menu_entry(last, "Multiplayer Local", gameMode_all_Human);
    last = add_menu_entry(last, "Simulated Game", gameMode_all_AI);
    last = add_menu_entry(last, "Multiplayer Server", startServer);
    last = add_menu_entry(last, "Multiplayer Client", setupClient);
    last = add_menu_entry(last, "Options", optionsMenu);
    add_menu_entry(last, "Exit Game", menu_exit_menu);
    main_menu->title = "QUORVEL";
    count_menu_entries(main_menu);
    if (wasRoot) menu_root = main_menu;
}

void rebuildOptions() {
    if (options != nullptr) menu_free(options);
    // The old captions go only after the entries that pointed at them.
    for (char*& caption : optionCaptions) {
        delete[] caption;
        caption = new char[CAPTION_SIZE];
    }
    std::snprintf(optionCaptions[0], CAPTION_SIZE, "AI Level (%d)", my_Display->getKiLevel());
    std::snprintf(optionCaptions[1], CAPTION_SIZE, "Move AI Immediately (%d)",
                  my_Display->move_immediately ? 1 : 0);
    std::snprintf(optionCaptions[2], CAPTION_SIZE, "Show Animations (%d)",
                  my_Display->anims ? 1 : 0);
    const Item items[] = {{"Choose A World", chooseWorld},
                          {optionCaptions[0], ki_level_menu},
                          {optionCaptions[1], moveAImenu},
                          {optionCaptions[2], animationToggleMenu}};
    options = buildMenu("Options", items);
}

void menu_buildAll() {
    gamerunning(0, 0);

    myMenuEntry* last = nullptr;
    world_menu = nullptr;
    for (int k = 0; k < menu_allWorlds->availableWorlds(); ++k) {
        last = add_menu_entry(last, menu_allWorlds->worldName(k), changeWorld);
        if (world_menu == nullptr) world_menu = last;
    }
    world_menu->title = "Choose A World";
    count_menu_entries(world_menu);

    notImplemented = messageMenu("Not implemented yet!");
    const Item levels[] = {{"Easy", ki_level_change},
                           {"Normal", ki_level_change},
                           {"Can You Conquer Me?", ki_level_change}};
    kiStrength = buildMenu("AI Level", levels);
    const Item quit[] = {{"No", returnToGame}, {"Yes", menu_exit}};
    yesNo = buildMenu("You really want to quit??", quit);
    rebuildOptions();
    const Item moveNow[] = {{"Yes", moveAI}, {"No", moveAI}};
    moveImmediately = buildMenu("Move AI Immediately", moveNow);
    const Item anim[] = {{"Yes", animationToggle}, {"No", animationToggle}};
    animations = buildMenu("Show Animations", anim);
    const Item colours[] = {{"White", gameMode_Human_AI}, {"Black", gameMode_Human_AI}};
    colorChoose = buildMenu("Choose Your Color", colours);
    networkError = messageMenu("Network Error! (press return)");
    networkWaiting = messageMenu("Waiting for client... (press return to abort)");
}

// The waiting screen was taken away by a connection, not by the player's Return.
static bool waitingEndedByJoin = false;

void menu_checkWaiting() {
    if (menu_root == nullptr || menu_root != networkWaiting) return;
    if (!_menu_netserver->is_connected()) return;
    waitingEndedByJoin = menu_activated;
    menu_activated = false;
    menu_root = main_menu;
    gamerunning(1, 0);
    returnToGame(0);
}

void returnToGame(int i) {
    menu_root = main_menu;
    if (!bothPlaying()) {
        // No game has been started yet: the menu is all there is to see.
        menu_activated = true;
        return;
    }
    if (my_Display->move_immediately) my_Display->go();
}

void chooseWorld(int i) {
    show(world_menu);
}

void ki_level_menu(int i) {
    show(kiStrength);
}

void menu_exit_menu(int i) {
    show(yesNo);
}

void moveAImenu(int i) {
    show(moveImmediately);
}

void animationToggleMenu(int i) {
    show(animations);
}

void colorChooserMenu(int i) {
    show(colorChoose);
}

void optionsMenu(int i) {
    rebuildOptions();
    show(options);
}

void changeWorld(int i) {
    menu_root = main_menu;
    menu_allWorlds->chooseWorld(i - 2);
    // Whichever world is chosen, the squares' glaze reflects the living room's sky: the
    // reflection belongs to the board's look, not to the world around it. (Until the first
    // choice it is the default world's sky, which the view loads at start.)
    my_Display->changeSpheremap("data/worlds/livingRoom/sky-sky.tga");
    returnToGame(0);
}

void ki_level_change(int i) {
    my_Display->setKiLevel(i - 1);
    menu_root = main_menu;
    returnToGame(0);
}

void menu_exit(int i) {
    menu_root = main_menu;
    if (i == 3) std::exit(0);
    returnToGame(0);
}

void animationToggle(int i) {
    my_Display->showAnimations(i == 2);
    returnToGame(0);
}

void moveAI(int i) {
    if (i == 2) {
        my_Display->move_immediately = true;
        if (bothPlaying()) my_Display->go();
    } else {
        my_Display->move_immediately = false;
    }
    returnToGame(0);
}

void gameMode_all_Human(int i) {
    startMode(LOCAL, LOCAL, false);
}

void gameMode_all_AI(int i) {
    startMode(AI, AI, true);
}

void gameMode_Human_AI(int i) {
    if (i == 2)
        startMode(LOCAL, AI, true);
    else
        startMode(AI, LOCAL, true);
}

void setupClient(int i) {
    menu_inputBox("Server IP:", 15, startClient);
}

void startClient(char* input) {
    if (input == nullptr) {
        std::printf("server client: user aborted!\n");
        return;
    }
    std::printf("server client: '%s'\n", input);
    // Joining ends whatever connection this instance had, as host or as client, so that one
    // peer at a time plays this board.
    _menu_netserver->stop_listening();
    _menu_netclient->disconnect();
    _menu_netclient->connect_server(input);
    if (_menu_netclient->is_ok()) {
        my_Display->config_Player1 = REMOTE;
        my_Display->config_Player2 = LOCAL;
        my_Display->startNetworkGame();
        gamerunning(1, 0);
        menu_root = main_menu;
    } else {
        char why[200], reason[200];
        _menu_netclient->get_error(why);
        _menu_netclient->get_reason(reason);
        netPrintFailure("joining", why, reason);
        std::printf("failed to connect to server on localhost!\n");
        show(networkError);
        _menu_netclient->disconnect();
        networkGameGivenUp();
    }
}

void startServer(int i) {
    // Hosting ends a game this instance joined; listen_mode itself starts afresh from
    // whatever an earlier game or failure left.
    _menu_netclient->disconnect();
    _menu_netserver->listen_mode();
    waitingEndedByJoin = false;
    if (_menu_netserver->is_ok()) {
        show(networkWaiting);
        my_Display->config_Player1 = LOCAL;
        my_Display->config_Player2 = REMOTE;
        my_Display->madeMove();
        gamerunning(1, 0);
    } else {
        char why[200], reason[200];
        _menu_netserver->get_error(why);
        _menu_netserver->get_reason(reason);
        netPrintFailure("hosting", why, reason);
        show(networkError);
        networkGameGivenUp();
    }
}

void menu_waitAgain() {
    if (waitingEndedByJoin) show(networkWaiting);
    waitingEndedByJoin = false;
}

void menu_networkLost() {
    gamerunning(0, 0);
    show(networkError);
}

void reset_Game(int i) {
    menu_root = main_menu;
    my_Display->restartGame();
}
