// The multitexture entry points the ring is drawn with. Linux links them from its GL
// library; the GL library of Windows exports only OpenGL 1.1, so there they are fetched
// from the driver once a GL context exists. Include this before any other GL header: on Linux
// it asks the GL headers for the prototypes, which they declare only on their first inclusion.
#pragma once

#ifdef _WIN32
#include <GL/gl.h>
#include <GL/glext.h>

extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

// Makes glActiveTextureARB and glMultiTexCoord2fARB callable. Needs the current GL context
// on Windows, where the driver hands out entry points per context; nothing to do elsewhere.
void loadMultitextureEntryPoints();
