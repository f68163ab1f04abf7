// The GL's largest texture side, asked once, for the limit of the image readers.
#include "textureLimit.h"

#include <GL/gl.h>

void textureLimitAskGL() {
    if (textureLimitKnown()) return;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    // Without a current context the query does nothing; ask again on the next load.
    textureLimitKeepGL(side);
}
