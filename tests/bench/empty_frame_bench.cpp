// The baseline of the frame-rate figures: a GLUT window (640 x 480 unless told) whose every
// frame is only cleared and swapped, drawn as fast as the idle loop allows.
// Usage: empty_frame_bench [SECONDS [WIDTH HEIGHT]]   prints "empty frame: N fps" after
// SECONDS (default 3).
#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "timing.h"

namespace {

double seconds = 3;
double start = 0;
long frames = 0;

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    ++frames;
}

void idle() {
    const double now = tget();
    if (start == 0) {
        start = now;
        frames = 0;
    } else if (now - start >= seconds) {
        std::printf("empty frame: %.1f fps\n", frames / (now - start));
        std::exit(0);
    }
    glutPostRedisplay();
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1) seconds = std::atof(argv[1]);
    const int width = argc > 3 ? std::max(1, std::atoi(argv[2])) : 640;
    const int height = argc > 3 ? std::max(1, std::atoi(argv[3])) : 480;
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("empty frame");
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
