// Run-time lookup of GL entry points: the multitexture ones where the GL library does not
// export them, and the framebuffer ones everywhere, after asking whether the driver has them.
#include "glextensions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <GL/glx.h>
#endif

#include <cstdlib>
#include <cstring>

glFramebufferCalls_t glFramebufferCalls = {};

const char* glMissingExtensionsMessage(const char* extensions) {
    const char* list = extensions != nullptr ? extensions : "";
    const bool multitexture = std::strstr(list, "GL_ARB_multitexture") != nullptr;
    const bool combine = std::strstr(list, "GL_EXT_texture_env_combine") != nullptr;
    if (multitexture && combine) return nullptr;
    if (combine) return "\nThe GL_ARB_multitexture extension is not supported!.\n";
    if (multitexture) return "\nThe GL_EXT_texture_env_combine extension is not supported!.\n";
    return "\nThe GL_ARB_multitexture and GL_EXT_texture_env_combine extensions are not "
           "supported!.\n";
}

namespace {

// The driver's entry point of that name, as the generic pointer the lookup gives.
void (*lookUp(const char* name))() {
#ifdef _WIN32
    return reinterpret_cast<void (*)()>(wglGetProcAddress(name));
#else
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
#endif
}

// The entry point's real type is F.
template <typename F>
F entryPoint(const char* name) {
    return reinterpret_cast<F>(lookUp(name));
}

// Whether the space-separated extension list names `name` exactly (not as a prefix).
bool hasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ' ';
        if (starts && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

enum framebufferNames { NO_FRAMEBUFFERS, CORE_NAMES, EXT_NAMES };

framebufferNames driverFramebuffers() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (version != nullptr && std::atoi(version) >= 3) return CORE_NAMES;
    if (ext == nullptr) return NO_FRAMEBUFFERS;
    if (hasExtension(ext, "GL_ARB_framebuffer_object")) return CORE_NAMES;
#ifdef _WIN32
    // Old Windows drivers offer framebuffers only as the two EXT extensions. Linux drivers
    // have had the ARB extension (or GL 3) for many years; one that has only the EXT ones is
    // drawn in full there, which is also how a test can ask Mesa for that path.
    if (hasExtension(ext, "GL_EXT_framebuffer_object") &&
        hasExtension(ext, "GL_EXT_framebuffer_blit"))
        return EXT_NAMES;
#endif
    return NO_FRAMEBUFFERS;
}

// One entry point, under its core name or with the extension's suffix.
template <typename F>
bool framebufferEntryPoint(F& to, const char* core, framebufferNames names) {
    char name[64];
    std::strcpy(name, core);
    if (names == EXT_NAMES) std::strcat(name, "EXT");
    to = entryPoint<F>(name);
    return to != nullptr;
}

}  // namespace

#ifdef _WIN32

PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;

void loadMultitextureEntryPoints() {
    glActiveTextureARB = entryPoint<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    glMultiTexCoord2fARB = entryPoint<PFNGLMULTITEXCOORD2FARBPROC>("glMultiTexCoord2fARB");
}

#else

void loadMultitextureEntryPoints() {}

#endif

bool loadFramebufferEntryPoints() {
    const framebufferNames names = driverFramebuffers();
    if (names == NO_FRAMEBUFFERS) return false;
    glFramebufferCalls_t& c = glFramebufferCalls;
    bool all = true;
    all &= framebufferEntryPoint(c.genFramebuffers, "glGenFramebuffers", names);
    all &= framebufferEntryPoint(c.bindFramebuffer, "glBindFramebuffer", names);
    all &= framebufferEntryPoint(c.genRenderbuffers, "glGenRenderbuffers", names);
    all &= framebufferEntryPoint(c.bindRenderbuffer, "glBindRenderbuffer", names);
    all &= framebufferEntryPoint(c.renderbufferStorage, "glRenderbufferStorage", names);
    all &= framebufferEntryPoint(c.framebufferRenderbuffer, "glFramebufferRenderbuffer", names);
    all &= framebufferEntryPoint(c.checkFramebufferStatus, "glCheckFramebufferStatus", names);
    all &= framebufferEntryPoint(c.blitFramebuffer, "glBlitFramebuffer", names);
    // Exported by every GL library since 1.0.
    c.getIntegerv = glGetIntegerv;
    c.getError = glGetError;
    return all;
}
