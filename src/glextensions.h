// The multitexture entry points the ring is drawn with. Linux links them from its GL
// library; the GL library of Windows exports only OpenGL 1.1, so there they are fetched
// from the driver once a GL context exists. Linux's gl.h declares both itself, with the rest
// of ARB_multitexture, so no GL_GLEXT_PROTOTYPES is asked for (glext.h would honour it only
// on its first inclusion) and this header may come before or after any other GL header.
#pragma once

#include <GL/gl.h>

#ifdef _WIN32
#include <GL/glext.h>

extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
#endif

// Makes glActiveTextureARB and glMultiTexCoord2fARB callable. Needs the current GL context
// on Windows, where the driver hands out entry points per context; nothing to do elsewhere.
void loadMultitextureEntryPoints();
