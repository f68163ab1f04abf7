// How the menu engine puts text on the screen: each line composed from the font's glyph
// columns in client memory and copied with one pixel transfer.
#pragma once

// Copy glyph by glyph instead (one transfer per character). Slower by the number of
// characters; kept as the reference that the line copy matches pixel for pixel.
extern bool menu_copy_per_glyph;

// The typed text of the input box with the cursor glyph at its pen position, as one line.
void menu_printInput(const char* text, int xx, int yy);
