// Run-time lookup of the multitexture entry points where the GL library does not export them.
#include "glextensions.h"

#ifdef _WIN32

PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;

namespace {

// The lookup returns a generic function pointer; the entry point's real type is F.
template <typename F>
F entryPoint(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

}  // namespace

void loadMultitextureEntryPoints() {
    glActiveTextureARB = entryPoint<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    glMultiTexCoord2fARB = entryPoint<PFNGLMULTITEXCOORD2FARBPROC>("glMultiTexCoord2fARB");
}

#else

void loadMultitextureEntryPoints() {}

#endif
