// The largest picture side the image readers accept: what the GL takes as a texture,
// and never more than a fixed cap, so that a small damaged file cannot claim gigabytes.
// Asking the GL is textureLimitGL.cpp's part, so that the readers need no GL.
#include "textureLimit.h"

namespace {

// 0 until the GL has answered.
int glMaxSide = 0;

}  // namespace

void textureLimitKeepGL(int side) {
    if (side > 0) glMaxSide = side;
}

bool textureLimitKnown() {
    return glMaxSide > 0;
}

int textureSideLimit() {
    return glMaxSide > 0 && glMaxSide < TEXTURE_SIDE_CAP ? glMaxSide : TEXTURE_SIDE_CAP;
}
