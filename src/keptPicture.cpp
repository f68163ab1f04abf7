// Pictures of the window kept in framebuffer objects and copied with framebuffer blits.
#include "keptPicture.h"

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
