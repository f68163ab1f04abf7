// Pictures of the window kept in framebuffer objects and copied with framebuffer blits.
#include "keptPicture.h"

#include <cstring>

namespace {

enum { UNKNOWN, ABSENT, PRESENT } driver = UNKNOWN;
bool allowed = true;

bool driverHasThem() {
    if (driver == UNKNOWN) driver = loadFramebufferEntryPoints() ? PRESENT : ABSENT;
    return driver == PRESENT;
}

// Blits the whole picture from one framebuffer to the other, pixel for pixel, and leaves the
// window's framebuffer bound for reading and drawing as before. The blit ignores every
// fragment operation but the scissor test, which the callers never have on while drawing.
void blit(GLuint from, GLuint to, int width, int height) {
    glFramebufferCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glFramebufferCalls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glFramebufferCalls.blitFramebuffer(0, 0, width, height, 0, 0, width, height,
                                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Whether a copy of the window's lower left corner stands for the drawing: the window's own
// framebuffer is drawn on, through a viewport from its corner. vp gets the viewport.
bool drawsOnTheWindowFromItsCorner(GLint vp[4]) {
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, vp);
    return framebuffer == 0 && vp[0] == 0 && vp[1] == 0 && vp[2] > 0 && vp[3] > 0;
}

bool sameKey(const std::vector<unsigned char>& k, const void* key, size_t size) {
    return k.size() == size && std::memcmp(k.data(), key, size) == 0;
}

}  // namespace

bool keptPicturesAvailable() {
    return allowed && driverHasThem();
}

void keptPicturesAllow(bool allow) {
    allowed = allow;
}

const char* keptPicturesReport() {
    return driverHasThem()
               ? "Framebuffer objects will keep the picture while nothing in it changes."
               : "Framebuffer objects are not supported: every frame is drawn in full.";
}

bool keptPictureStore(keptPicture_t& picture, int width, int height) {
    if (picture.framebuffer == 0) {
        glFramebufferCalls.genFramebuffers(1, &picture.framebuffer);
        glFramebufferCalls.genRenderbuffers(1, &picture.renderbuffer);
        picture.width = picture.height = 0;
    }
    if (picture.width != width || picture.height != height) {
        glFramebufferCalls.bindRenderbuffer(GL_RENDERBUFFER, picture.renderbuffer);
        glFramebufferCalls.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferCalls.bindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
        glFramebufferCalls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                   GL_RENDERBUFFER, picture.renderbuffer);
        const GLenum status = glFramebufferCalls.checkFramebufferStatus(GL_FRAMEBUFFER);
        glFramebufferCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            driver = ABSENT;
            return false;
        }
        picture.width = width;
        picture.height = height;
    }
    blit(0, picture.framebuffer, width, height);
    return true;
}

void keptPictureRestore(const keptPicture_t& picture) {
    blit(picture.framebuffer, 0, picture.width, picture.height);
}

bool keptPictureCacheRestore(keptPictureCache_t& cache, const void* key, size_t size) {
    if (!keptPicturesAvailable()) return false;
    GLint vp[4];
    if (!drawsOnTheWindowFromItsCorner(vp)) {
        cache.last.clear();
        cache.keeps = false;
        return false;
    }
    if (!cache.keeps || !sameKey(cache.kept, key, size)) return false;
    keptPictureRestore(cache.picture);
    return true;
}

void keptPictureCacheOffer(keptPictureCache_t& cache, const void* key, size_t size) {
    if (!keptPicturesAvailable()) return;
    GLint vp[4];
    if (!drawsOnTheWindowFromItsCorner(vp)) return;
    if (sameKey(cache.last, key, size)) {
        cache.keeps = keptPictureStore(cache.picture, vp[2], vp[3]);
        cache.kept = cache.last;
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(key);
    cache.last.assign(bytes, bytes + size);
}
