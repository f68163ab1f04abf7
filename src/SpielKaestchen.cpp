// A square of the board. Its few functions are inline in the header because the board
// calls them for every piece of every copy the search makes and every move it plays; this
// file compiles the header on its own, which shows that it includes what it uses.
// Squares are constructed only for the one empty board that every new board is copied
// from, byte for byte, so the class must stay trivially copyable (the board asserts it).
#include "SpielKaestchen.h"
