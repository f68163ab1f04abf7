// Program entry: opens the game window, sets up the board and hands control to GLUT.
#include <GL/glut.h>

#include "SpielFeld.h"

// The one board of the run. It is built before main and touches no GL until aufstellen.
static SpielFeld myTorus;

static const char* name = "Quorvel";

// Until the game view exists the window shows an empty frame.
static void display() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(192, 144);
    glutCreateWindow(name);

    // Loads the piece models into display lists, so the window's GL context must exist.
    myTorus.aufstellen();

    // Callbacks, in the order display, reshape, keyboard, special keys, mouse button,
    // motion, passive motion, idle; the game view supplies all but the first.
    glutDisplayFunc(display);

    glutMainLoop();
    return 0;
}
