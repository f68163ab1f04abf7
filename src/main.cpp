// Program entry: opens the game window, sets up the board, creates the game view and the
// menu, and hands every event to the menu first and then to the game view.
#include <GL/glut.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "Display.h"
#include "Menu.h"
#include "SpielFeld.h"
#include "dataFile.h"
#ifndef _WIN32
#include "windowIdentity.h"
#endif
#include "frameLoop.h"

// The one board of the run. It is built before main and touches no GL until aufstellen.
static SpielFeld myTorus;
static Display* displayObj = nullptr;
static const char* name = "Quorvel";

static void display() {
    displayObj->display();
}

// Every event but the pointer's passing over the window ends a rest of the game at once
// (frameLoop.h); a passing pointer changes at most the menu's highlight, which the next
// frame shows.
static void reshape(int w, int h) {
    displayObj->reshape(w, h);
    menu_init(w, h, false);
    frameLoopWake();
}

static void keyboard(unsigned char key, int x, int y) {
    if (!menu_keyb_handler(key, x, y)) displayObj->keyboard(key, x, y);
    frameLoopWake();
}

// Special keys (arrows, function keys) work the menu only.
static void spec_keyboard(int key, int x, int y) {
    menu_keyb_sphandler(key, x, y);
    frameLoopWake();
}

static void mouse(int button, int state, int x, int y) {
    if (!menu_mouse_handler(button, state, x, y)) displayObj->mouse(button, state, x, y);
    frameLoopWake();
}

static void mouseActive(int x, int y) {
    if (!menu_mouse_handler(-1, -1, x, y)) displayObj->mouseActive(x, y);
    frameLoopWake();
}

static void mousePassive(int x, int y) {
    if (!menu_mouse_handler(-1, -2, x, y)) displayObj->mousePassive(x, y);
}

int main(int argc, char** argv) {
#ifdef _WIN32
    // Progress and diagnostics as they happen, also when the output goes to a pipe. The C
    // library of Windows has no line buffering (it buffers fully instead), so none at all.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The Windows GLUT ends the process through the exit function it is handed, so that it is
    // this program's C library that runs the exit handlers and flushes the output.
    __glutInitWithExit(&argc, argv, std::exit);
#else
    // Progress and diagnostics line by line, also when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // What the game prints is for whoever reads it, and a reader that goes away (a pager, a
    // tee or a log collector that ends) must not end the game: the next line written into
    // the closed pipe would raise SIGPIPE, which ends the process without a word. Ignored,
    // the writes fail quietly and the game goes on. (Sends on sockets never raise it.)
    std::signal(SIGPIPE, SIG_IGN);
    glutInit(&argc, argv);
#endif
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(192, 144);
    // Every data file is read relative to the working directory; without its data folder the
    // game says where it looked before a window opens.
    dataFolderRequire("data");
#ifdef _WIN32
    __glutCreateWindowWithExit(name, std::exit);
#else
    glutCreateWindow(name);
    // Task bars and docks match the window to its menu entry by its class, and show its
    // icon. (The Windows window takes its icon from the program's resources.)
    setWindowIdentity();
#endif

    // Loads the piece models into display lists, so the window's GL context must exist.
    myTorus.aufstellen();
    displayObj = new Display(&myTorus);
    // The world menu lists the worlds the game view has just created.
    menu_init(640, 480, true);

    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(spec_keyboard);
    glutMouseFunc(mouse);
    glutMotionFunc(mouseActive);
    glutPassiveMotionFunc(mousePassive);
    frameLoopStart(displayObj);

    glutMainLoop();
    return 0;
}
