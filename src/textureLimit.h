// The largest picture side the image readers accept: what the GL takes as a texture,
// and never more than a fixed cap, so that a small damaged file cannot claim gigabytes.
#pragma once

// A decoded 8192 × 8192 picture with 4 components is 256 MB; made into a mipmapped texture
// it has the process peak near 1 GB. Doubling the side quadruples that: a 16384 × 16384
// picture, which many GLs accept (the software renderer too), peaks at 3.5 GB. The game's
// own pictures are at most 768 pixels wide.
inline constexpr int TEXTURE_SIDE_CAP = 8192;

// Asks the GL for its largest texture side, once; later calls return at once. Needs a
// current context, so only the GL thread calls it, at the start of a load
// (textureLimitGL.cpp, the one part that needs GL).
void textureLimitAskGL();

// Keeps the GL's answer; a side of 0 or less (no current context) keeps nothing.
void textureLimitKeepGL(int side);
// Whether the GL has answered.
bool textureLimitKnown();

// The longest side a picture may have: the GL's answer once asked, never above the cap;
// the cap alone where no GL has been asked (the fuzzers decode without one).
int textureSideLimit();
