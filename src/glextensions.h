// GL entry points beyond what every GL library exports. The multitexture ones the ring is
// drawn with: Linux links them from its GL library; the GL library of Windows exports only
// OpenGL 1.1, so there they are fetched from the driver once a GL context exists. Linux's
// gl.h declares both itself, with the rest of ARB_multitexture, so no GL_GLEXT_PROTOTYPES is
// asked for (glext.h would honour it only on its first inclusion) and this header may come
// before or after any other GL header. The framebuffer ones the kept pictures are copied
// with are fetched from the driver on every platform, under names of their own.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#ifdef _WIN32
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
#endif

// The message that ends the start on a driver that lacks what the ring is drawn with,
// GL_ARB_multitexture or GL_EXT_texture_env_combine, naming each one missing from the
// extension string `extensions` (null counts as empty); null when neither is missing. A name
// counts as present wherever it begins in the string.
const char* glMissingExtensionsMessage(const char* extensions);

// Makes glActiveTextureARB and glMultiTexCoord2fARB callable. Needs the current GL context
// on Windows, where the driver hands out entry points per context; nothing to do elsewhere.
void loadMultitextureEntryPoints();

// Framebuffer objects and the blit between framebuffers: core since GL 3.0, before that
// GL_ARB_framebuffer_object, or GL_EXT_framebuffer_object with GL_EXT_framebuffer_blit
// (whose entry points end in EXT and take the same arguments). The queries the kept pictures
// check the window and the driver's limits with come through here too (glGetIntegerv and
// glGetError), so that a test can stand in for a driver that would refuse them.
struct glFramebufferCalls_t {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    void(APIENTRY* getIntegerv)(GLenum pname, GLint* data);
    GLenum(APIENTRY* getError)();
};
extern glFramebufferCalls_t glFramebufferCalls;

// Whether the driver offers them, and if so fills glFramebufferCalls. Needs the current GL
// context.
bool loadFramebufferEntryPoints();
