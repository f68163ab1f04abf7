// The game controller: construction of the view, the frame loop (frame rate, clocks, status
// lines, animation, the computer player's slices of work), new games and the hand-over of
// the turn to the kind of player now to move.
#include "Display.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstring>

#include "DisplayState.h"
#include "Menu.h"
#include "MenuTree.h"
#include "NetClient.h"
#include "NetServer.h"
#include "SpielFeld.h"
#include "glextensions.h"
#include "kicontroller.h"
#include "tgaload.h"
#include "timing.h"
#include "worlds.h"

SpielFeld* globalFeld = nullptr;
SpielFigur** figuren = nullptr;
NetServer* server = nullptr;
NetClient* client = nullptr;
int playerTurn = 0;
double whiteTime = 0, blackTime = 0;
char* txt = nullptr;
bool** bitfield = nullptr;
GLint lastPiece = -1;
GLint pickedName = 0;
bool* picked = nullptr;
GLuint selectBuf[SELECT_BUFFER_SIZE];
GLint hits = 0;
GLint viewport[4];
GLuint minZbuffer = 0;
int drag = 0;
bool pressSeen = false;
int resolution = 1;
int texWidth = 16, texHeight = 8;
GLubyte* texPixels = nullptr;
GLuint sphMap = 0;
GLuint secondtexture = 0;
GLuint thirdtexture = 0;

const int TXT_SIZE = 100;
// The longest step a frame that waited gives the animation: a machine that stalled for a
// while lets a gliding piece go on from where it was, not jump.
const double MAX_FRAME_GAP = 0.1;

const char* getPlayerType(playerType p) {
    switch (p) {
        case AI:
            return "AI";
        case LOCAL:
            return "LOCAL";
        case REMOTE:
            return "REMOTE";
        default:
            return "??";
    }
}

void color2Fields(bool** field, int x1, int y1, int x2, int y2) {
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y) field[x][y] = (x == x1 && y == y1) || (x == x2 && y == y2);
}

Display::Display(SpielFeld* feld) {
    // The ring is drawn with these; the window's GL context exists by now.
    loadMultitextureEntryPoints();
    createState(feld);
    setStartValues();
    setUpGL();
    // The worlds and the menu's network actions need the endpoints and the pieces above.
    allWorlds = new Worlds(figuren);
    menu_setWorlds(allWorlds);
    menu_setNet(server, client);
    checkMultiTexturingAbility();
    loadRingLayers();
}

// The buffers and tables the view owns, the endpoints (the server binds its port now; a
// failure shows only when the player hosts a game), and what stays fixed for the run.
void Display::createState(SpielFeld* feld) {
    msgtosend = new char[15]();
    receive = new char[201]();
    txt = new char[TXT_SIZE];
    storage_bestmove = new int[5];
    for (int i = 0; i < 5; ++i) storage_bestmove[i] = 1;
    bitfield = new bool*[MAX_X];
    for (int x = 0; x < MAX_X; ++x) bitfield[x] = new bool[MAX_Y]();
    picked = new bool[2 * ANZ_FIGUREN]();
    myKI = nullptr;

    server = new NetServer();
    client = new NetClient();
    menu_setGame(feld, this);
    globalFeld = feld;
    figuren = feld->getMeineFiguren();

    KI_extradebug = false;
    keptSceneShown = false;
    stepped = false;
    positionSerial = 0;
    // No proposal yet: the stored move above belongs to no position.
    proposalSerial = ~0ul;
    receiveTail.length = 0;
    restartsUnconfirmed = 0;
    peerProven = false;
    resting = restedBefore = false;
    busyFps = 0;
    busyFrames = 0;
    busyTime = 0;
    lastFrameAt = 0;
    frameGap = 0;
    playWhenLanded = false;
    firstRun = true;
    frames = 0;
    torusRadius = 1;
    torusRadiusProportion = 3;
    speedFactor = 0.5f;
}

void Display::setStartValues() {
    config_Player1 = NOTPLAYING;
    config_Player2 = NOTPLAYING;
    enable_local_input = false;
    move_immediately = false;
    msgtosend[0] = '\0';
    KI_level = 1;
    amounttoKI = kiCPUtime;
    toomanyframes = 0;
    thinkRotate = 0;
    thinkState = 0;
    newGame();
    tInnerRotate = 0;
    showFPS = true;
    fps = 20;
    lastButton = MOUSEBUTTON1;
    lastX = lastY = lastZ = -1;
    for (int i = 0; i < 2 * ANZ_FIGUREN; ++i) picked[i] = false;
    pressSeen = false;
    showAnimations(true);
}

void Display::setUpGL() {
    glGenTextures(1, &sphMap);
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LESS);
    // The pieces are scaled down to fit their squares; without this their normals would
    // grow by the inverse scale and the lights would burn them white.
    glEnable(GL_NORMALIZE);
}

// The two layers over the checker: the board's overlay and the sphere map it reflects.
void Display::loadRingLayers() {
    secondtexture = tgaLoadAndBind(const_cast<char*>("data/2nd_texture.tga"), tgaGREY_ALPHA);
    thirdtexture =
        tgaLoadAndBind(const_cast<char*>("data/worlds/default/sky-sky.tga"), tgaGREY_ALPHA);
}

void Display::newGame() {
    ++positionSerial;
    whiteTime = blackTime = 0;
    playerTurn = 0;
    distance = 7.5f;
    tRotY = 115;
    tRotX = 0;
    delete myKI;
    myKI = nullptr;
    bitfield_valid = false;
    lastPiece = -1;
    playWhenLanded = false;
}

void Display::madeMove() {
    // A search still running for a position that has changed since it started (a hint asked
    // for with key k, and then a move made by hand) would later show or even play a move of
    // the wrong side.
    if (myKI != nullptr && myKI->rootSpielFeld->istdran != globalFeld->istdran) {
        delete myKI;
        myKI = nullptr;
    }
    if (playerTurn < 0) return;
    switch (kindToMove()) {
        case AI:
            enable_local_input = false;
            if (bitfield_valid) break;
            delete myKI;
            myKI = new KiController(globalFeld, KI_level);
            break;
        case LOCAL:
            enable_local_input = true;
            break;
        case REMOTE:
            enable_local_input = false;
            break;
        default:
            break;
    }
}

void Display::startKi() {
    // A search needs both kings on the board.
    if (playerTurn < 0) return;
    delete myKI;
    myKI = new KiController(globalFeld, KI_level);
    myKI->extradebug = KI_extradebug;
}

void Display::setKiLevel(int i) {
    KI_level = i;
    if (myKI != nullptr) startKi();
}

int Display::getKiLevel() {
    return KI_level;
}

bool Display::gameOver() const {
    return playerTurn < 0;
}

playerType Display::kindToMove() const {
    return globalFeld->istdran != 0 ? config_Player2 : config_Player1;
}

bool Display::atRest() const {
    return framesMayWait() && !globalFeld->myAni->running && keptSceneShown && allWorlds->still();
}

bool Display::framesMayWait() const {
    return myKI == nullptr && amounttoKI != kiCPUtime_mousedown;
}

bool Display::remotePlays() const {
    return config_Player1 == REMOTE || config_Player2 == REMOTE;
}

// Every move reaches the board here, whoever made it; a refused one leaves the position.
void Display::applyMove(int vonX, int vonY, int nachX, int nachY) {
    if (playerTurn < 0) return;
    const int before = globalFeld->istdran;
    playerTurn = globalFeld->bewegen(vonX, vonY, nachX, nachY);
    if (playerTurn != before) ++positionSerial;
}

// The one way a move of the computer reaches the board. The stored move may be older than
// the position (a move made since, a new game), may already have been played (the menu's
// return plays it again and again), or may be a move of the peer's colour found with key k:
// each of these would make two boards of one network game differ. With composeText the move
// is also written for the peer; a move played on its own in a network game always is.
bool Display::playProposal(bool composeText) {
    // While a search runs, the stored move belongs to an earlier position.
    if (myKI != nullptr || proposalSerial != positionSerial || playerTurn < 0) return false;
    if (kindToMove() == REMOTE) return false;
    bitfield_valid = false;
    const int* m = storage_bestmove;
    applyMove(m[0], m[1], m[2], m[3]);
    if (composeText || remotePlays()) {
        netFormatMove(msgtosend, 15, m[0], m[1], m[2], m[3]);
        std::printf("to send: %s\n", msgtosend);
    }
    madeMove();
    return true;
}

void Display::go() {
    playProposal(true);
}

void Display::startNetworkGame() {
    globalFeld->aufstellen();
    newGame();
    // Whatever was composed or received before belongs to no game of this connection.
    msgtosend[0] = '\0';
    receiveTail.length = 0;
    restartsUnconfirmed = 0;
    peerProven = false;
    madeMove();
}

void Display::showAnimations(bool a) {
    globalFeld->showAnimations(a);
    anims = a;
}

void Display::tstart() {
    tmarkStart();
}

void Display::tend() {
    tmarkEnd();
}

namespace {

void printClock(const char* colour, double seconds, playerType kind, int offset) {
    const int h = int(seconds / 3600);
    const int m = int(seconds / 60) % 60;
    const int s = int(seconds) % 60;
    std::snprintf(txt, TXT_SIZE, "%dh %.2dm %.2ds %s (%s)", h, m, s, colour, getPlayerType(kind));
    menu_print(txt, LEFTUPPER, offset);
}

}  // namespace

void Display::update() {
    const unsigned long position = positionSerial;
    measureFrame();
    queueStatusLines();
    // Animations advance by two units per second. Frames that follow each other at once do so
    // at the measured rate; one that waited for its frame time advances by the time it took,
    // since the rate of the frames before may be quite another (those of a drag, say).
    const float tick =
        resting ? 2 * float(frameGap < MAX_FRAME_GAP ? frameGap : MAX_FRAME_GAP) : 2 / fps;
    globalFeld->tick(tick);
    allWorlds->animate(tick);
    if (playWhenLanded && !globalFeld->myAni->running) playLandedProposal();
    // While the menu shows, every button press goes to it, so no press of the view is held;
    // a release the menu took (the middle button that opened it) must not leave the search
    // at its mouse-down crawl.
    if (menu_is_active()) amounttoKI = kiCPUtime;
    if (myKI != nullptr) thinkSlice();
    if (remotePlays()) exchangeMoves();
    // A frame of a game at rest that would show the very picture on the screen is not drawn:
    // the scene is the kept one, since nothing but an event (which draws its frame at once)
    // or the position can change it, and the menu or the status lines are what they were.
    // Most frames at rest are such; the frame-rate line and the clocks still change it.
    if (resting && positionSerial == position && atRest() && menu_sameAsDrawn()) return;
    stepped = true;
    glutPostRedisplay();
}

// The frame rate and the clocks, measured over eleven frames at a time: the whole interval
// goes to the player to move at its end.
void Display::measureFrame() {
    measureBusyRate();
    if (restedBefore && !resting && !firstRun) {
        // The first frame after a rest: from here frames run at once again, and the animation
        // and the computer's budget must go at their rate, not at the paced one measured over
        // the last frames. The clocks get the time so far, and the measuring starts afresh.
        tend();
        const double tv = tval();
        if (playerTurn == 0 && config_Player1 != NOTPLAYING) whiteTime += tv;
        if (playerTurn == 1 && config_Player2 != NOTPLAYING) blackTime += tv;
        frames = 0;
        tstart();
        if (busyFps > 0) fps = busyFps;
    }
    restedBefore = resting;
    ++frames;
    if (frames > 10 && !firstRun) {
        tend();
        const double tv = tval();
        // Eleven frames within one tick of the clock would give an infinite rate.
        if (tv > 0) fps = GLfloat(frames / tv);
        if (playerTurn == 0 && config_Player1 != NOTPLAYING) whiteTime += tv;
        if (playerTurn == 1 && config_Player2 != NOTPLAYING) blackTime += tv;
        frames = 0;
        tstart();
    }
    if (firstRun) tstart();
    firstRun = false;
}

// The rate of frames that follow each other at once, from the time between two such frames
// (never one that waited, nor the first after a wait), over eleven of them at a time.
void Display::measureBusyRate() {
    const double now = tget();
    frameGap = lastFrameAt > 0 && now > lastFrameAt ? now - lastFrameAt : 0;
    if (!resting && !restedBefore && lastFrameAt > 0 && now > lastFrameAt) {
        busyTime += now - lastFrameAt;
        if (++busyFrames > 10) {
            busyFps = GLfloat(busyFrames / busyTime);
            busyFrames = 0;
            busyTime = 0;
        }
    }
    lastFrameAt = now;
}

void Display::queueStatusLines() {
    if (showFPS) {
        std::snprintf(txt, TXT_SIZE, "%.2f FPS", fps);
        menu_print(txt, RIGHTUPPER, 0);
    }
    switch (playerTurn) {
        case 0:
            menu_print("It's white's turn now", CENTERLOWER, 0);
            break;
        case 1:
            menu_print("It's black's turn now", CENTERLOWER, 0);
            break;
        case -1:
            menu_print("WHITE LOST THE GAME!", CENTERCENTER, 0);
            break;
        case -2:
            menu_print("BLACK LOST THE GAME!", CENTERCENTER, 0);
            break;
    }
    printClock("White", whiteTime, config_Player1, 0);
    printClock("Black", blackTime, config_Player2, 1);
    if (config_Player1 == AI || config_Player2 == AI) {
        std::snprintf(txt, TXT_SIZE, "AI @ Level %d", KI_level);
        menu_print(txt, RIGHTUPPER, showFPS ? 1 : 0);
    }
}

// One slice of the running search, with the spinner that shows it runs and a budget that
// grows while frames are fast; a finished search hands its move over.
void Display::thinkSlice() {
    thinkRotate += 2 / fps;
    if (thinkRotate > 1) {
        thinkState += 1;
        thinkRotate = 0;
    }
    if (thinkState > 3) thinkState = 0;
    static const char* const marks[4][2] = {{"|", "|"}, {"\\", "/"}, {"-", "-"}, {"/", "\\"}};
    std::snprintf(txt, TXT_SIZE, "%s PC is thinking %s", marks[thinkState][0],
                  marks[thinkState][1]);
    menu_print(txt, CENTERLOWER, -1);

    if (fps > 15) toomanyframes += 0.5f;
    if (fps < 10) toomanyframes -= 0.5f;
    if (toomanyframes < 0) toomanyframes = 0;
    if (amounttoKI == kiCPUtime_mousedown) toomanyframes = 0;
    myKI->think(amounttoKI + toomanyframes);
    if (!myKI->hasjobs) takeFinishedSearch();
}

// The found move is shown as two green squares with its piece selected, and played at once
// if the player asked for that and no menu is in the way.
void Display::takeFinishedSearch() {
    for (int i = 0; i < 5; ++i) storage_bestmove[i] = myKI->returnvalue[i];
    const int* m = storage_bestmove;
    color2Fields(bitfield, m[0], m[1], m[2], m[3]);
    bitfield_valid = true;
    const SpielKaestchen& from = globalFeld->mySpielData[m[0]][m[1]];
    if (!from.leer) {
        const SpielFigur* f = from.belegtmit;
        pickedName = PIECES_OFFSET + ANZ_FIGUREN * f->getSpieler() + f->getID();
        lastPiece = pickedName - PIECES_OFFSET;
    }
    delete myKI;
    myKI = nullptr;
    proposalSerial = positionSerial;
    // Played at once through the same path as key i, so that a peer hears of it; but a piece
    // still gliding lands first.
    if (move_immediately && !menu_is_active() && globalFeld->myAni->running) {
        playWhenLanded = true;
        madeMove();
        return;
    }
    if (!(move_immediately && !menu_is_active() && playProposal(false))) madeMove();
}

// The move found while a piece glided, now that it has landed: played as it would have been
// then, unless the player has meanwhile turned the option off, opened the menu (which plays
// it on the way back to the game) or played it with key i.
void Display::playLandedProposal() {
    playWhenLanded = false;
    if (move_immediately && !menu_is_active()) playProposal(false);
}
