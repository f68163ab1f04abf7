// A picture of the window kept off screen while what it shows stays the same, so that later
// frames copy it back (one framebuffer blit) instead of drawing it again. The game view keeps
// its finished 3D scene this way, and the sky box its sky. Where the driver lacks framebuffer
// objects nothing is kept, and everything is drawn as before.
#pragma once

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
