// A picture of the window kept off screen while what it shows stays the same, so that later
// frames copy it back (one framebuffer blit) instead of drawing it again. The game view keeps
// its finished 3D scene this way, and the sky box its sky. Where the driver lacks framebuffer
// objects nothing is kept, and everything is drawn as before.
#pragma once

#include <cstddef>
#include <vector>

#include "glextensions.h"

// Start it as {} : no framebuffer until the first picture is kept.
struct keptPicture_t {
    GLuint framebuffer;
    GLuint renderbuffer;  // the picture's pixels
    GLuint depthbuffer;   // its depth, for a picture kept with depth; 0 otherwise
    int width, height;    // the size of the renderbuffers' storage
};

// Whether pictures can be kept: the driver has framebuffer objects and the blit, keeping has
// not been switched off, and no copy has failed. Asks the driver once, in the current GL
// context.
bool keptPicturesAvailable();

// Whether pictures can also be kept with their depth, which lets a scene be kept without the
// one piece that moves in it and the piece be drawn into it afterwards.
bool keptDepthPicturesAvailable();

// Switches keeping pictures off, or on again where the driver allows it (which also forgets
// an earlier failure, so that it is checked again). Drawing everything every frame gives the
// picture a kept one must equal; tests and benchmarks compare the two.
void keptPicturesAllow(bool allow);

// The line the program prints at start-up about the path it draws with.
const char* keptPicturesReport();

// Copies the lower left width x height pixels of the back buffer (with depth, their depth
// too) into the kept picture. False when the picture cannot be kept: the window is
// multisampled (a blit from it is not a copy), larger than the driver's renderbuffers, or
// storing raised a GL error. Each of these is said once on standard output, and all but the
// size turn keeping off from then on (a failing depth copy only keeping with depth).
bool keptPictureStore(keptPicture_t& picture, int width, int height, bool depth);

// Copies the kept picture onto the back buffer, at its lower left corner, with its depth if
// it was kept with depth: all of it, or with depthRect (x, y, width, height) only that part
// of the depth, the rest of the window's depth left as it was. False, and keeping turned off,
// when the copy raised a GL error: then what it copied is garbage and the caller clears and
// draws the picture itself.
bool keptPictureRestore(const keptPicture_t& picture, const GLint* depthRect = nullptr);

// A picture kept for as long as what it is drawn from stays the same. The caller describes
// that with a key: the bytes of a plain struct of every input of the picture, zeroed before
// it is filled so that its padding compares equal too. Deciding from the state alone, never
// from flags set where something changes, means a stale picture cannot show.
struct keptPictureCache_t {
    std::vector<unsigned char> last;  // the key of the picture drawn before
    std::vector<unsigned char> kept;  // the key of the kept picture
    bool keeps = false;
    bool depth = false;  // the picture is kept with its depth
    keptPicture_t picture = {};
};

// Copies the kept picture onto the back buffer if it was kept for this key, and says whether
// it did; the caller draws the picture itself otherwise. Only a picture drawn onto
// the window's own back buffer from its lower left corner is ever kept. depthRect as for
// keptPictureRestore.
bool keptPictureCacheRestore(keptPictureCache_t& cache, const void* key, size_t size,
                             const GLint* depthRect = nullptr);

// After the caller has drawn the picture for key: keeps it once the same key has been drawn
// twice in a row, so that a picture that changes every frame never pays for the copy.
void keptPictureCacheOffer(keptPictureCache_t& cache, const void* key, size_t size);
