// A hidden GLUT window for tests that need a current GL context (run under Xvfb), and what
// that context allows.
#include "gl_context.h"

#include "textureLimit.h"

#include <GL/glut.h>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

namespace {

// The GL driver is unloaded when the connection closes at exit, before the leak checker
// runs; its allocations would then be reported from an unknown module that no suppression
// can name. Pinning the driver keeps its name on the report, where the suppressions apply.
int pinDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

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
        dl_iterate_phdr(pinDriver, nullptr);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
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
