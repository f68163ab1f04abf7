// TGA texture loader: reads true-colour and greyscale TGA files (tgaDecode.cpp) into GL
// textures, with a process-wide cache keyed by file name and a checker picture as fallback.
#include "tgaload.h"

#include "textureLimit.h"

#include <GL/glu.h>
#include <cstdlib>
#include <cstring>

#ifndef GL_COMPRESSED_ALPHA_ARB
#define GL_COMPRESSED_ALPHA_ARB 0x84E9
#define GL_COMPRESSED_LUMINANCE_ARB 0x84EA
#define GL_COMPRESSED_RGB_ARB 0x84ED
#define GL_COMPRESSED_RGBA_ARB 0x84EE
#endif

tex* textureCache = nullptr;
int loadedTextures = 0;
bool tgaCompressedTexSupport = true;

namespace {

// The loader's message beside the decoder's and the data file opener's: no memory for the
// cache entry.
char msgMemory[] = "Out of memory";

}  // namespace

void tgaGetExtensions() {
    // Generic compressed formats are core in every GL we run on, so support stays as set.
    // The GL's largest texture side bounds the pictures this load accepts.
    textureLimitAskGL();
}

int tgaLoadTheImage(char* file_name, image_t* p, tgaFLAG mode) {
    tgaGetExtensions();
    const char* error = tgaReadFile(file_name, p, mode);
    if (error == nullptr) return 1;
    tgaError(const_cast<char*>(error), file_name, nullptr, p);
    return 0;
}

void tgaUploadImage(image_t* p, tgaFLAG mode) {
    const GLenum format = p->info.tgaColourType;
    GLenum internal = format;
    if (mode & tgaLOW_PRECISION) {
        switch (format) {
            case GL_ALPHA:
                internal = GL_ALPHA4;
                break;
            case GL_RGB:
                internal = GL_RGB4;
                break;
            case GL_RGBA:
                internal = GL_RGBA4;
                break;
            case GL_LUMINANCE:
                internal = GL_LUMINANCE4;
                break;
        }
    }
    if ((mode & tgaCOMPRESSED) && tgaCompressedTexSupport) {
        switch (format) {
            case GL_ALPHA:
                internal = GL_COMPRESSED_ALPHA_ARB;
                break;
            case GL_RGB:
                internal = GL_COMPRESSED_RGB_ARB;
                break;
            case GL_RGBA:
                internal = GL_COMPRESSED_RGBA_ARB;
                break;
            case GL_LUMINANCE:
                internal = GL_COMPRESSED_LUMINANCE_ARB;
                break;
        }
    }
    // Rows are packed tightly; with the default 4-byte unpack alignment GL would read past
    // the end of every RGB picture whose row length is not a multiple of four.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mode & tgaNO_MIPMAP) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), p->info.width, p->info.height, 0, format,
                     GL_UNSIGNED_BYTE, p->data);
    } else {
        // Also scales pictures whose sides are not powers of two. (Measured: faster here
        // than having the GL build the levels, whose first use compiles a shader.)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(internal), p->info.width, p->info.height, format,
                          GL_UNSIGNED_BYTE, p->data);
    }
    glPopClientAttrib();
}

namespace {

// The fallback picture in *p, uploaded nowhere.
void fillChecker(image_t* p) {
    std::memset(&p->info, 0, sizeof p->info);
    p->info.image_type = 3;
    p->info.width = 128;
    p->info.height = 128;
    p->info.pixel_depth = 8;
    p->info.components = 1;
    p->info.bytes = 128 * 128;
    p->info.tgaColourType = GL_LUMINANCE;
    p->data = static_cast<unsigned char*>(std::malloc(128 * 128));
    if (p->data == nullptr) return;
    for (int j = 0; j < 128; ++j)
        for (int i = 0; i < 128; ++i) p->data[j * 128 + i] = ((j ^ i) & 0x10) ? 0 : 255;
}

void uploadChecker(const image_t* p) {
    if (p->data == nullptr) return;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE4, 128, 128, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 p->data);
}

// The picture of a load, or its fallback when the file failed, into the bound texture.
void uploadLoaded(image_t* p, tgaFLAG mode, bool loaded) {
    if (loaded)
        tgaUploadImage(p, mode);
    else
        uploadChecker(p);
}

}  // namespace

void tgaChecker(image_t* p) {
    fillChecker(p);
    uploadChecker(p);
}

// The fallback picture is only made here. Its upload is left to the load, which alone knows
// whether there is a texture for this file at all: the menu's font goes into none, and
// whatever happens to be bound then belongs to someone else.
void tgaError(char* error_string, char* file_name, FILE* file, image_t* p) {
    std::printf("%s - %s\n", error_string, file_name);
    tgaFree(p);
    if (file != nullptr) std::fclose(file);
    fillChecker(p);
}

void tgaLoad(char* file_name, image_t* p, tgaFLAG mode) {
    const int ok = tgaLoadTheImage(file_name, p, mode);
    if (!(mode & tgaNO_UPLOAD)) uploadLoaded(p, mode, ok);
    if (mode & tgaFREE_DATA) tgaFree(p);
}

GLuint tgaLoadAndBind(char* file_name, tgaFLAG mode) {
    for (int i = 0; i < loadedTextures; ++i)
        if (std::strcmp(textureCache[i].file_name, file_name) == 0)
            return textureCache[i].texture_id;

    tex* grown = static_cast<tex*>(std::realloc(textureCache, sizeof(tex) * (loadedTextures + 1)));
    char* name = strdup(file_name);
    if (grown == nullptr || name == nullptr) {
        std::free(name);
        if (grown != nullptr) textureCache = grown;
        std::printf("%s - %s\n", msgMemory, file_name);
        return 0;
    }
    textureCache = grown;

    // The name is bound before reading, so that a file that fails to load leaves its
    // checker picture in this texture rather than in whatever was bound before.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    image_t image;
    std::memset(&image, 0, sizeof image);
    uploadLoaded(&image, mode, tgaLoadTheImage(file_name, &image, mode));
    tgaFree(&image);

    textureCache[loadedTextures].file_name = name;
    textureCache[loadedTextures].texture_id = id;
    ++loadedTextures;
    return id;
}

void tgaSetTexParams(unsigned int min_filter, unsigned int mag_filter, unsigned int application) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag_filter));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(application));
}
