// Pictures of the window kept in framebuffer objects and copied with framebuffer blits.
#include "keptPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum { UNKNOWN, ABSENT, PRESENT } driver = UNKNOWN;
bool allowed = true;
// A copy has failed, or cannot be trusted in this window: everything is drawn in full.
bool refused = false;
// Keeping with depth failed, or the window's depth buffer has no renderbuffer to match.
bool depthRefused = false;
// Each reason is said once.
bool toldTooLarge = false;

bool driverHasThem() {
    if (driver == UNKNOWN) driver = loadFramebufferEntryPoints() ? PRESENT : ABSENT;
    return driver == PRESENT;
}

void refuse(const char* reason) {
    if (!refused) std::printf("%s: every frame is drawn in full.\n", reason);
    refused = true;
}

void refuseDepth(const char* reason) {
    if (!depthRefused) std::printf("%s: a moving piece is drawn with the whole scene.\n", reason);
    depthRefused = true;
}

GLint integer(GLenum name) {
    GLint value = 0;
    glFramebufferCalls.getIntegerv(name, &value);
    return value;
}

// Errors raised before belong to whatever was drawn before; nothing else in the program asks
// for them, so they are dropped here and any error found afterwards is the copy's own. A
// driver keeps at most one flag per kind of error.
void forgetEarlierErrors() {
    for (int i = 0; i < 8 && glFramebufferCalls.getError() != GL_NO_ERROR; ++i) {
    }
}

// Whether the copy just made raised no error; if it did, keeping (with depth, or at all) is
// off from now on.
bool copied(bool depth, const char* what) {
    const GLenum error = glFramebufferCalls.getError();
    if (error == GL_NO_ERROR) return true;
    char reason[96];
    std::snprintf(reason, sizeof reason, "GL error 0x%04x %s a kept picture", unsigned(error),
                  what);
    if (depth) {
        refuseDepth(reason);
    } else {
        refuse(reason);
    }
    return false;
}

// Blits the whole picture from one framebuffer to the other, pixel for pixel, and leaves the
// window's framebuffer bound for reading and drawing as before. The blit ignores every
// fragment operation but the scissor test, which the callers never have on while drawing.
// With depthRect, the depth only in that part (clipped to the picture).
void blit(GLuint from, GLuint to, int width, int height, bool depth,
          const GLint* depthRect = nullptr) {
    glFramebufferCalls_t& c = glFramebufferCalls;
    c.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    c.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    if (depth && depthRect != nullptr) {
        c.blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        const GLint x0 = std::max(0, depthRect[0]), y0 = std::max(0, depthRect[1]);
        const GLint x1 = std::min(width, depthRect[0] + depthRect[2]);
        const GLint y1 = std::min(height, depthRect[1] + depthRect[3]);
        if (x1 > x0 && y1 > y0)
            c.blitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    } else {
        const GLbitfield mask = GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0);
        c.blitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
    }
    c.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The renderbuffer format whose depth a blit copies from and to the window's depth buffer:
// a depth blit needs the same format on both sides. 0 when the window has none that a
// renderbuffer can match.
GLenum windowDepthFormat() {
    const GLint depth = integer(GL_DEPTH_BITS), stencil = integer(GL_STENCIL_BITS);
    if (depth == 24 && stencil == 8) return GL_DEPTH24_STENCIL8;
    if (stencil != 0) return 0;
    if (depth == 16) return GL_DEPTH_COMPONENT16;
    if (depth == 24) return GL_DEPTH_COMPONENT24;
    if (depth == 32) return GL_DEPTH_COMPONENT32;
    return 0;
}

// Gives the picture storage of the window's size, with depth if asked. False if the
// framebuffer it makes is not complete, or the driver raised an error.
bool allocate(keptPicture_t& picture, int width, int height, bool depth) {
    glFramebufferCalls_t& c = glFramebufferCalls;
    GLenum depthFormat = 0;
    if (depth) {
        depthFormat = windowDepthFormat();
        if (depthFormat == 0) {
            refuseDepth("The window's depth buffer has no format a kept picture can match");
            return false;
        }
        if (picture.depthbuffer == 0) c.genRenderbuffers(1, &picture.depthbuffer);
        c.bindRenderbuffer(GL_RENDERBUFFER, picture.depthbuffer);
        c.renderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    }
    c.bindRenderbuffer(GL_RENDERBUFFER, picture.renderbuffer);
    c.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    c.bindRenderbuffer(GL_RENDERBUFFER, 0);
    c.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    c.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              picture.renderbuffer);
    if (depth) {
        const GLenum attachment =
            depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        c.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, picture.depthbuffer);
    }
    const GLenum status = c.checkFramebufferStatus(GL_FRAMEBUFFER);
    c.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!copied(depth, "while making room for")) return false;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (depth) {
            refuseDepth("A kept picture with depth is not a complete framebuffer");
        } else {
            driver = ABSENT;
        }
        return false;
    }
    picture.width = width;
    picture.height = height;
    return true;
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
    return allowed && !refused && driverHasThem();
}

bool keptDepthPicturesAvailable() {
    return keptPicturesAvailable() && !depthRefused;
}

void keptPicturesAllow(bool allow) {
    allowed = allow;
    if (allow) refused = depthRefused = toldTooLarge = false;
}

const char* keptPicturesReport() {
    return driverHasThem()
               ? "Framebuffer objects will keep the picture while nothing in it changes."
               : "Framebuffer objects are not supported: every frame is drawn in full.";
}

bool keptPictureStore(keptPicture_t& picture, int width, int height, bool depth) {
    // A multisampled window resolves its samples when blitted from, and cannot be blitted
    // into from a single-sampled picture at all: no copy would give back what was drawn.
    // Drivers may multisample a window the program never asked to.
    if (integer(GL_SAMPLE_BUFFERS) != 0) {
        refuse("The window is multisampled, so its picture cannot be kept");
        return false;
    }
    const GLint largest = integer(GL_MAX_RENDERBUFFER_SIZE);
    if (width > largest || height > largest) {
        if (!toldTooLarge)
            std::printf(
                "The window is larger than a kept picture may be (%d pixels each way): "
                "it is drawn in full while it stays so.\n",
                int(largest));
        toldTooLarge = true;
        return false;
    }
    if (depth && depthRefused) return false;
    forgetEarlierErrors();
    if (picture.framebuffer == 0) {
        glFramebufferCalls.genFramebuffers(1, &picture.framebuffer);
        glFramebufferCalls.genRenderbuffers(1, &picture.renderbuffer);
        picture.depthbuffer = 0;
        picture.width = picture.height = 0;
    }
    if (picture.width != width || picture.height != height) {
        picture.width = picture.height = 0;
        if (!allocate(picture, width, height, depth)) return false;
    }
    blit(0, picture.framebuffer, width, height, depth);
    return copied(depth, "while storing");
}

bool keptPictureRestore(const keptPicture_t& picture, const GLint* depthRect) {
    const bool depth = picture.depthbuffer != 0;
    forgetEarlierErrors();
    blit(picture.framebuffer, 0, picture.width, picture.height, depth, depthRect);
    return copied(depth, "while copying back");
}

bool keptPictureCacheRestore(keptPictureCache_t& cache, const void* key, size_t size,
                             const GLint* depthRect) {
    if (!(cache.depth ? keptDepthPicturesAvailable() : keptPicturesAvailable())) return false;
    GLint vp[4];
    if (!drawsOnTheWindowFromItsCorner(vp)) {
        cache.last.clear();
        cache.keeps = false;
        return false;
    }
    if (!cache.keeps || !sameKey(cache.kept, key, size)) return false;
    if (keptPictureRestore(cache.picture, depthRect)) return true;
    // What the failed copy wrote is undefined: the caller draws onto cleared buffers.
    cache.keeps = false;
    glClear(GL_COLOR_BUFFER_BIT | (cache.picture.depthbuffer != 0 ? GL_DEPTH_BUFFER_BIT : 0));
    return false;
}

void keptPictureCacheOffer(keptPictureCache_t& cache, const void* key, size_t size) {
    if (!(cache.depth ? keptDepthPicturesAvailable() : keptPicturesAvailable())) return;
    GLint vp[4];
    if (!drawsOnTheWindowFromItsCorner(vp)) return;
    if (sameKey(cache.last, key, size)) {
        cache.keeps = keptPictureStore(cache.picture, vp[2], vp[3], cache.depth);
        cache.kept = cache.last;
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(key);
    cache.last.assign(bytes, bytes + size);
}
