// Program entry: opens the game window and hands control to GLUT.
#include <GL/glut.h>

static const char* name = "Quorvel";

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
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
