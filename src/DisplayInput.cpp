// Picking and input of the game view: a click selects a piece and shows where it can go,
// a second click moves it; dragging turns and zooms the camera, the wheel and keys turn the
// squares around the tube, and single keys give commands.
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <iostream>

#include "Display.h"
#include "DisplayState.h"
#include "NetMessage.h"
#include "SpielFeld.h"

namespace {

// Brings an angle in degrees back into 0 to 360 (one step each way is all the callers need).
void wrapDegrees(GLfloat& a) {
    if (a < 0) a += 360;
    if (a > 360) a -= 360;
}

const SpielFigur& pieceOf(int number) {
    return figuren[number / ANZ_FIGUREN][number % ANZ_FIGUREN];
}

}  // namespace

GLint nearestHitName(const GLuint* buffer, GLint count, int size) {
    GLint name = -1;
    minZbuffer = 0xffffffffu;
    int at = 0;
    for (GLint h = 0; h < count; ++h) {
        // A record is its name count, its nearest and farthest depth, and its names.
        if (at + 3 > size) break;
        const GLuint names = buffer[at];
        if (names > GLuint(size - at - 3)) break;
        if (names > 0 && buffer[at + 1] < minZbuffer) {
            minZbuffer = buffer[at + 1];
            name = GLint(buffer[at + 3]);
        }
        at += 3 + int(names);
        std::printf("\n");
    }
    return name;
}

void Display::mouse(int button, int state, int x, int y) {
    if (state == MOUSEDOWN) {
        lastButton = button;
        if (button == 3) tInnerRotate += 5;
        if (button == 4) tInnerRotate -= 5;
        wrapDegrees(tInnerRotate);
        drag = 0;
        pressSeen = true;
        amounttoKI = kiCPUtime_mousedown;
    } else if (state == MOUSEUP) {
        amounttoKI = kiCPUtime;
        // A release whose press went to the menu (the click that chose an entry and closed
        // it) is not a click on the board.
        if (drag == 0 && lastButton == MOUSEBUTTON1 && pressSeen) pick(x, y);
        pressSeen = false;
        lastButton = MOUSEBUTTON1;
    } else if (state == MOUSEDRAG) {
        drag = 1;
        if (button == MOUSEBUTTON1) {
            if (lastX != -1 && lastY != -1) {
                tRotY += (y - lastY) * speedFactor;
                tRotX -= (x - lastX) * speedFactor;
                if (tRotY < 45) tRotY = 45;
                if (tRotX < 0) tRotX += 360;
                if (tRotY > 180) tRotY = 180;
                if (tRotX > 360) tRotX -= 360;
                glutPostRedisplay();
            }
        } else if (button == MOUSEBUTTON2) {
            if (lastZ != -1) {
                distance -= (y - lastZ) * 0.1f;
                if (distance < 5.5f) distance = 5.5f;
                if (distance > 12) distance = 12;
                glutPostRedisplay();
            }
        }
        lastY = y;
        lastX = x;
        lastZ = y;
    } else {
        lastX = lastY = lastZ = -1;
    }
}

void Display::mouseActive(int x, int y) {
    mouse(lastButton, MOUSEDRAG, x, y);
}

void Display::mousePassive(int x, int y) {
    mouse(MOUSEBUTTONNONE, MOUSEMOVE, x, y);
}

void Display::pick(int x, int y) {
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(SELECT_BUFFER_SIZE, selectBuf);
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, 5, 5, viewport);
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    gluPerspective(60, double(w) / double(h > 0 ? h : 1), 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The pass sets what a frame sets (the pieces' textures and materials, lighting), and a
    // frame pushes and pops it all; so does the pass, and the next frame starts as the last.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    drawEverything(GL_SELECT);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
    hits = glRenderMode(GL_RENDER);
    glutPostRedisplay();
    std::printf("hits = %d\n", hits);

    for (int i = 0; i < 2 * ANZ_FIGUREN; ++i) picked[i] = false;

    pickedName = nearestHitName(selectBuf, hits, SELECT_BUFFER_SIZE);
    std::printf("pickedname: %d\n", pickedName);

    if (pickedName >= PIECES_OFFSET && pickedName < PIECES_OFFSET + 2 * ANZ_FIGUREN) {
        const int number = pickedName - PIECES_OFFSET;
        const SpielFigur& target = pieceOf(number);
        if (bitfield_valid) {
            if (enable_local_input) {
                tryMove(target.getPosX(), target.getPosY());
                madeMove();
            }
            bitfield_valid = false;
        } else {
            picked[number] = true;
            lastPiece = number;
            globalFeld->checkBedrohung(bitfield, target.getPosX(), target.getPosY());
            bitfield_valid = true;
        }
    } else if (pickedName >= TORUS_OFFSET && pickedName < TORUS_OFFSET + MAX_X * MAX_Y) {
        bitfield_valid = false;
        if (lastPiece != -1 && enable_local_input) {
            int x, y;
            squareOfRingCellName(pickedName, x, y);
            tryMove(x, y);
            lastPiece = -1;
            madeMove();
        }
    }
}

// The selected piece to (nachX, nachY), if the game runs; the board refuses what is not
// legal. The move text is composed either way.
void Display::tryMove(int nachX, int nachY) {
    if (lastPiece < 0 || lastPiece >= 2 * ANZ_FIGUREN) return;
    const SpielFigur& from = pieceOf(lastPiece);
    const int vonX = from.getPosX(), vonY = from.getPosY();
    applyMove(vonX, vonY, nachX, nachY);
    bitfield_valid = false;
    netFormatMove(msgtosend, 15, vonX, vonY, nachX, nachY);
    std::printf("to send: %s\n", msgtosend);
}

void Display::keyboard(unsigned char key, int x, int y) {
    switch (key) {
        case ' ':
            distance = 7.5f;
            tRotY = 115;
            tRotX = 0;
            break;
        case '+':
            tInnerRotate += 3;
            break;
        case '-':
            tInnerRotate -= 3;
            break;
        case 'f':
        case 'F':
            showFPS = !showFPS;
            std::printf("%f fps\n", fps);
            break;
        case 'O':
            globalFeld->printfield();
            // The board's last row ends without a newline.
            std::fflush(stdout);
            break;
        case 'd':
            std::cout << "cputime: " << amounttoKI + toomanyframes << std::endl;
            KI_extradebug = !KI_extradebug;
            break;
        case '1':
        case '2':
        case '3':
            setKiLevel(key - '0');
            break;
        case 'k':
            startKi();
            break;
        case 'i':
            // Never a move for the peer's colour: go() refuses it.
            go();
            break;
        default:
            break;
    }
    wrapDegrees(tInnerRotate);
    glutPostRedisplay();
}
