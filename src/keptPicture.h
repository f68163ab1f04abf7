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
    int width, height;    // the size of the renderbuffer's storage
};

// Whether pictures can be kept: the driver has framebuffer objects and the blit, and keeping
// has not been switched off. Asks the driver once, in the current GL context.
bool keptPicturesAvailable();

// Switches keeping pictures off, or on again where the driver allows it. Drawing everything
// every frame gives the picture a kept one must equal; tests and benchmarks compare the two.
void keptPicturesAllow(bool allow);

// The line the program prints at start-up about the path it draws with.
const char* keptPicturesReport();

// Copies the lower left width x height pixels of the back buffer into the kept picture; false
// when the driver cannot hold it (then nothing is kept from now on).
bool keptPictureStore(keptPicture_t& picture, int width, int height);

// Copies the kept picture onto the back buffer, at its lower left corner.
void keptPictureRestore(const keptPicture_t& picture);

// A picture kept for as long as what it is drawn from stays the same. The caller describes
// that with a key: the bytes of a plain struct of every input of the picture, zeroed before
// it is filled so that its padding compares equal too. Deciding from the state alone, never
// from flags set where something changes, means a stale picture cannot show.
struct keptPictureCache_t {
    std::vector<unsigned char> last;  // the key of the picture drawn before
    std::vector<unsigned char> kept;  // the key of the kept picture
    bool keeps = false;
    keptPicture_t picture = {};
};

// Copies the kept picture onto the back buffer if it was kept for this key, and says whether
// it did; the caller draws the picture itself otherwise. Only a picture drawn onto the
// window's own back buffer from its lower left corner is ever kept.
bool keptPictureCacheRestore(keptPictureCache_t& cache, const void* key, size_t size);

// After the caller has drawn the picture for key: keeps it once the same key has been drawn
// twice in a row, so that a picture that changes every frame never pays for the copy.
void keptPictureCacheOffer(keptPictureCache_t& cache, const void* key, size_t size);
