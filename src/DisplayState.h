// State of the game view shared by its controller, drawing and input files. Declared once
// here, defined in Display.cpp.
#pragma once

#include <GL/gl.h>

class SpielFeld;
class SpielFigur;
class NetServer;
class NetClient;

extern SpielFeld* globalFeld;
extern SpielFigur** figuren;  // figuren[player][id]
extern NetServer* server;
extern NetClient* client;

// 0 or 1: the player to move; -1: White has lost; -2: Black has lost.
extern int playerTurn;
extern double whiteTime, blackTime;  // seconds on each player's clock
extern char* txt;                    // 100 chars in which every status line is formatted

// Marks and selection.
extern bool** bitfield;  // bitfield[x][y]: square (x, y) is marked
extern GLint lastPiece;  // selected piece as 16 * player + id, -1 for none
extern GLint pickedName;
extern bool* picked;  // 32 flags: draw that piece enlarged

// Picking.
const int SELECT_BUFFER_SIZE = 512;
extern GLuint selectBuf[SELECT_BUFFER_SIZE];
extern GLint hits;
extern GLint viewport[4];
extern GLuint minZbuffer;
extern int drag;        // the pointer moved with a button held since the last press
extern bool pressSeen;  // the view saw the press that the next release ends

// The checker texture of the ring and the two layers over it.
extern int resolution;  // texels per square in each direction
extern int texWidth, texHeight;
extern GLubyte* texPixels;
extern GLuint sphMap;
extern GLuint secondtexture;
extern GLuint thirdtexture;
