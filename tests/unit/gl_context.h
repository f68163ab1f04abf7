// A hidden GLUT window for tests that need a current GL context (run under Xvfb).
#pragma once

namespace testsupport {

// Creates the window on first use, of the given size; later calls only make sure it is
// still current.
void ensureGLContext(int width = 64, int height = 64);

}  // namespace testsupport
