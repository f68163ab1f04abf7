// The largest picture side the image readers accept: what the GL takes as a texture,
// and never more than a fixed cap, so that a small damaged file cannot claim gigabytes.
#include "textureLimit.h"

#include <GL/gl.h>

namespace {

// 0 until the GL has answered.
GLint glMaxSide = 0;

}  // namespace

void textureLimitAskGL() {
    if (glMaxSide > 0) return;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    // Without a current context the query does nothing; ask again on the next load.
    if (side > 0) glMaxSide = side;
}

int textureSideLimit() {
    return glMaxSide > 0 && glMaxSide < TEXTURE_SIDE_CAP ? glMaxSide : TEXTURE_SIDE_CAP;
}
