// Every menu of the game and the actions behind its entries.
#pragma once

#include "Menu.h"

class SpielFeld;
class Display;
class Worlds;
class NetServer;
class NetClient;

extern myMenuEntry* main_menu;
extern myMenuEntry* world_menu;
extern myMenuEntry* notImplemented;
extern myMenuEntry* kiStrength;
extern myMenuEntry* yesNo;
extern myMenuEntry* options;
extern myMenuEntry* moveImmediately;
extern myMenuEntry* animations;
extern myMenuEntry* colorChoose;
extern myMenuEntry* networkError;
extern myMenuEntry* networkWaiting;

// The objects the actions work on; the game view registers them while it is built.
void menu_setGame(SpielFeld* s, Display* d);
void menu_setWorlds(Worlds* w);
void menu_setNet(NetServer* server, NetClient* client);

// Builds every menu; the engine calls it once from its first-time initialisation.
void menu_buildAll();
// Called by the engine after each drawn frame: starts the network game once a client has
// connected to the waiting server.
void menu_checkWaiting();

void gamerunning(int run, int ai);
// The network peer is gone: the main menu of no running game, under the network error.
void menu_networkLost();
// A connection the host took for its joiner turned out to be none: the waiting screen comes
// back if the connection took it away.
void menu_waitAgain();
void rebuildOptions();

void returnToGame(int i);
void changeWorld(int i);
void reset_Game(int i);
void gameMode_all_AI(int i);
void gameMode_all_Human(int i);
void gameMode_Human_AI(int i);
void chooseWorld(int i);
void ki_level_menu(int i);
void ki_level_change(int i);
void menu_exit_menu(int i);
void menu_exit(int i);
void optionsMenu(int i);
void moveAImenu(int i);
void animationToggleMenu(int i);
void colorChooserMenu(int i);
void animationToggle(int i);
void moveAI(int i);
void setupClient(int i);
void startServer(int i);
// The server address typed into the input box, or null when the box was cancelled.
void startClient(char* input);
