// glTga_t: a tga_t that also carries texture parameters and uploads itself into a given
// GL texture name.
#include "gltga.h"

#include "textureLimit.h"

#include <GL/glu.h>

void glTga_t::setDefaults() {
    lastError = 0;
    mipmap = 0;
    minFilter = GL_LINEAR;
    magFilter = GL_LINEAR;
    wrapS = GL_REPEAT;
    wrapT = GL_REPEAT;
    texEnv = GL_MODULATE;
    texid = 0;
    format = 0;
    internal = 0;
}

glTga_t::glTga_t() : tga_t() {
    setDefaults();
}

glTga_t::glTga_t(char* name) : tga_t() {
    // Defaults come first, because a successful load then sets format and internal from the
    // picture.
    setDefaults();
    Load(name);
}

glTga_t::glTga_t(char* name, int texId, unsigned int nf) : tga_t() {
    setDefaults();
    Load(name, texId, nf);
}

int glTga_t::Load(char* name) {
    // The picture's size is checked against the GL's largest texture before it is read.
    textureLimitAskGL();
    const int result = tga_t::Load(name);
    if (result) {
        // The base load accepts only 8, 24 and 32 bits, so the last case means 32. An 8-bit
        // picture becomes opacity, not brightness.
        const GLenum f = bits == 8 ? GL_ALPHA : bits == 24 ? GL_RGB : GL_RGBA;
        internal = GLint(f);
        format = f;
    }
    return result;
}

int glTga_t::Load(char* name, int texId, GLenum nf) {
    const int result = Load(name);
    if (result) {
        texid = texId;
        // Replaces only the layout the pixels are read in; internal still follows the bit depth.
        if (nf != 0) format = nf;
    }
    return result;
}

int glTga_t::CheckSize(int x) {
    // Accepts the powers of two from 1 to 1024; 0, 768 and 2048 are refused.
    for (int p = 0; p <= 10; ++p)
        if (x == (1 << p)) return 1;
    return 0;
}

int glTga_t::Upload(int n) {
    if (data == nullptr) return TGA_ERR_NO_DATA;
    if (!CheckSize(width) || !CheckSize(height)) return TGA_ERR_SIZE;
    glBindTexture(GL_TEXTURE_2D, GLuint(texid));
    // Rows lie packed without padding; at GL's default alignment of 4, a 24-bit row two pixels
    // wide, 6 bytes, would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texEnv);
    if (mipmap)
        gluBuild2DMipmaps(GL_TEXTURE_2D, internal, width, height, format, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, data);
    // Nonzero n gives up the pixels, so another Upload needs a new Load first.
    if (n) {
        delete[] data;
        data = nullptr;
    }
    return 1;
}

void glTga_t::Reset() {
    // Forgets the texture name without deleting the texture in GL.
    setDefaults();
    tga_t::Reset();
}

int glTga_t::GenId() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return int(id);
}
