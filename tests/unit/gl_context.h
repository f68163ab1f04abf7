// A hidden GLUT window for tests that need a current GL context (run under Xvfb), and what
// that context allows.
#pragma once

namespace testsupport {

// Creates the window on first use, of the given size; later calls only make sure it is
// still current.
void ensureGLContext(int width = 64, int height = 64);

// The longest picture side the image readers should accept under the current context: the
// GL's largest texture, but no more than their fixed cap.
int largestPictureSide();

}  // namespace testsupport
