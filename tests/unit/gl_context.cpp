// A hidden GLUT window for tests that need a current GL context (run under Xvfb), and what
// that context allows.
#include "gl_context.h"

#include "textureLimit.h"

#include <GL/glut.h>
#include <algorithm>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak check, run as the first exit handler, while the context, the driver and its
// threads are as the tests left them. Left to the end of the process, it ran after the exit
// handlers of GLUT and the driver had begun to take them down (the driver's thirty-odd
// threads ending, its modules finishing), and raced what was left of that: now and then
// the check crashed, or failed whichever test had just passed. The driver's allocations
// are reported from its own module, where the suppressions apply.
void checkLeaksBeforeTheDriverGoes() {
    __lsan_do_leak_check();
}
#endif

}  // namespace

void ensureGLContext(int width, int height) {
    static int window = 0;
    if (window == 0) {
        int argc = 1;
        char arg0[] = "test";
        char* argv[] = {arg0, nullptr};
#if defined(__SANITIZE_ADDRESS__)
        // What the software renderer keeps from making the context is its own; part of it
        // is reached from code it compiled at run time, which has no module to suppress by.
        __lsan_disable();
#endif
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(width, height);
        window = glutCreateWindow("test");
        glutHideWindow();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
        // Registered after GLUT's own, so it runs before it.
        std::atexit(checkLeaksBeforeTheDriverGoes);
#endif
    }
    glutSetWindow(window);
}

int largestPictureSide() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return std::min(int(side), TEXTURE_SIDE_CAP);
}

}  // namespace testsupport
