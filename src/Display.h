// The game view and controller: who plays each colour, turns, clocks, the frame loop and
// the computer player's slices of work (Display.cpp); drawing the torus, the pieces and the
// world (DisplayRender.cpp); picking and the mouse and key bindings (DisplayInput.cpp).
#pragma once

#include <GL/gl.h>

#include "NetMessage.h"

class SpielFeld;
class KiController;
class Worlds;

enum playerType { AI = 0, LOCAL = 1, REMOTE = 2, NOTPLAYING = 3 };

class Display {
public:
    playerType config_Player1;  // White
    playerType config_Player2;  // Black
    bool move_immediately;      // play the computer's move the moment it is found
    bool anims;                 // last value given to showAnimations
    char* msgtosend;            // outgoing move text, 15 chars; empty when nothing waits
    char* receive;              // incoming message, 201 chars
    int KI_level;               // search depth of the computer player, 1 to 3
    bool enable_local_input;    // a click may move for the player to move
    float toomanyframes;        // adaptive extra work budget of the computer player
    bool bitfield_valid;        // the square marks are shown
    float amounttoKI;           // base work budget per frame
    KiController* myKI;         // the running search, owned; null when none
    int* storage_bestmove;      // the computer's last move: from x, y, to x, y, value; owned
    GLfloat fps;
    GLfloat thinkRotate;  // time accumulator of the thinking spinner
    int thinkState;       // phase of the spinner, 0 to 3
    bool firstRun;        // true until the first update
    bool showFPS;
    long frames;  // frames since the last measurement
    GLfloat distance, torusRadius, torusRadiusProportion;
    int lastButton, lastX, lastY, lastZ;
    GLfloat tRotX, tRotY, speedFactor, tInnerRotate;
    Worlds* allWorlds;  // owned, kept for the whole run
    bool KI_extradebug;
    bool keptSceneShown;  // the last frame copied the kept 3D picture instead of drawing it
    bool stepped;  // a step of the game (update) has queued the status lines of the next picture
    // Changes whenever the position on the board does (a move made, a new game), so that a
    // proposal of the computer is played only in the position it was found for.
    unsigned long positionSerial;
    unsigned long proposalSerial;  // the position storage_bestmove belongs to
    netTail_t receiveTail;         // the unfinished message the peer has sent so far
    // Restarts this side sent that the peer has not answered yet: until it has, what the
    // peer sends belongs to the game before the restart.
    int restartsUnconfirmed;
    // The connection of this network game has delivered a message. Until then a host cannot
    // tell its joiner from a stranger (a port scan, a browser) that happened to connect.
    bool peerProven;
    // Frames of a game at rest wait for their frame time (frameLoop.cpp); the frame rate they
    // show is not the one at which the next moving frames run.
    bool resting;        // this frame waited for its frame time; set by the frame loop
    bool restedBefore;   // the frame before this one did
    GLfloat busyFps;     // the rate of frames that follow each other at once; 0: not known yet
    long busyFrames;     // frames counted towards busyFps since it was last measured
    double busyTime;     // and the seconds they took
    double lastFrameAt;  // when the last frame's step began (tget); 0 before the first
    double frameGap;     // seconds from the step of the frame before to this one's
    // The computer's move was found while a piece still glided, with "Move AI Immediately"
    // on: it is played once that piece has landed, so that no glide is cut short.
    bool playWhenLanded;

    // feld must already be set up. Needs the window's GL context.
    explicit Display(SpielFeld* feld);

    // Controller
    void update();
    void newGame();
    void madeMove();
    void startKi();
    void setKiLevel(int i);
    int getKiLevel();
    // Plays the computer's proposal if it was found for this position, has not been played
    // yet and is not a move of the network peer's colour; does nothing otherwise.
    void go();
    void showAnimations(bool a);
    void tstart();
    void tend();
    // The kind of player whose colour is to move.
    playerType kindToMove() const;
    // A king has been taken: the game is over.
    bool gameOver() const;
    // Nothing on the screen moves by itself: no search runs, no piece moves, no mouse button
    // of the view is held and the last frame copied the kept picture of the scene back (so
    // the camera and the world rest). Only the status lines can change, and they can wait
    // for the next frame time.
    bool atRest() const;
    // Frames may wait for the display's frame time: nothing on the screen needs more of them
    // than the display shows. A running search is given its budget per frame and a held
    // mouse button drags the camera along with the pointer, so their frames follow each other
    // at once; everything else that moves (a gliding piece, the living room's smoke) moves by
    // the time that has passed.
    bool framesMayWait() const;
    // Both sides start a network game the moment the connection is made, each from the
    // opening on its own board with both clocks at zero, so the two boards agree.
    void startNetworkGame();
    // A network game whose connection has gone (or was given up) is over.
    void endNetworkGame();
    // "Restart Game": a new game on this board and, in a network game, on the peer's too.
    void restartGame();

    // Drawing
    void display();
    // The frame that display() shows: everything but the buffer swap.
    void drawFrame();
    void reshape(int w, int h);
    void drawEverything(GLenum mode);
    void drawTorus(int numMajor, int numMinor, float majorRadius, float minorRadius, GLenum mode);
    void setCheckTexture();
    void showPieces(GLenum mode);
    void checkMultiTexturingAbility();
    void changeSpheremap(const char* newMap);
    // Whether the last frame showed the kept 3D picture, copied back instead of drawn.
    bool showingKeptPicture() const;

    // Input
    void mouse(int button, int state, int x, int y);
    void mouseActive(int x, int y);
    void mousePassive(int x, int y);
    void keyboard(unsigned char key, int x, int y);

    // The values a fresh view starts with: nobody playing, the camera and the squares at
    // rest, the switches and the computer's level as at start, a new game's clocks.
    void setStartValues();

private:
    bool restoreKeptScene();
    void keepScene();
    // The one piece whose drawn position (or size) is all that changed since the last frame,
    // when the scene may be kept without it; -1 otherwise.
    int movingPiece() const;
    bool restoreKeptBackground(int moving);
    void keepBackground();
    void placeCamera();
    void drawWorldEffects();
    // What moves in the world is drawn over the finished scene, which can then be kept without
    // it; otherwise the world is drawn whole, before the board.
    bool worldEffectsApart() const;
    void placePiece(int player, int id, GLenum mode);
    void drawPiece(int player, int id, GLenum mode);
    void drawMovingPiece(int number);
    // The part of the window (x, y, width, height) that drawMovingPiece can draw on: the
    // piece's model box projected, with a margin. False where that cannot be told.
    bool movingPieceOnScreen(int number, GLint rect[4]);
    // The same for what drawWorldEffects will draw.
    bool worldEffectsOnScreen(GLint rect[4]);
    void createState(SpielFeld* feld);
    void setUpGL();
    void loadRingLayers();
    void measureFrame();
    void measureBusyRate();
    void queueStatusLines();
    void thinkSlice();
    void takeFinishedSearch();
    void playLandedProposal();
    bool remotePlays() const;
    void applyMove(int vonX, int vonY, int nachX, int nachY);
    bool playProposal(bool composeText);
    void exchangeMoves();
    bool applyPeerMessage(const netMessage_t& m);
    bool sendNow(const char* text);
    bool connectionFailure(char* why);
    void connectionFailed(const char* why);
    void dropStranger(const char* why);
    void peerLost();
    void pick(int x, int y);
    void tryMove(int nachX, int nachY);
};

const char* getPlayerType(playerType p);
// The first name of the nearest hit record of a selection pass (of equally near records the
// first in the buffer), with the nearest depth left in minZbuffer and an empty line printed
// for every record walked, the trace of the picking. Records without names (geometry drawn
// outside every name, like a world's smoke) are skipped, so they never pass for a name; a
// record that claims more names than the buffer holds ends the walk. -1 when no record has a
// name, and when the pass overflowed (a negative count).
GLint nearestHitName(const GLuint* buffer, GLint count, int size);
void color2Fields(bool** field, int x1, int y1, int x2, int y2);
// Whether the last frame drew its one moving piece into the scene kept without it.
bool movingPieceDrawnIntoKeptScene();

// The ring is drawn as 16 x 8 cells: column k around the ring's axis and band l around the
// tube, both counted from where the drawing starts. Cell (k, l) shows square
// ((k + 12) mod 16, (10 - l) mod 8) of the board.
void squareOfRingCell(int k, int l, int& x, int& y);
// A cell's selection name, and the square that a square's selection name stands for.
GLuint ringCellName(int k, int l);
void squareOfRingCellName(GLint name, int& x, int& y);
