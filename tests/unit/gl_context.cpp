// A hidden GLUT window for tests that need a current GL context (run under Xvfb).
#include "gl_context.h"

#include <GL/glut.h>

namespace testsupport {

void ensureGLContext() {
    static int window = 0;
    if (window == 0) {
        int argc = 1;
        char arg0[] = "test";
        char* argv[] = {arg0, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(64, 64);
        window = glutCreateWindow("test");
        glutHideWindow();
    }
    glutSetWindow(window);
}

}  // namespace testsupport
