// A square of the board. Everything is inline in the header: the search constructs 128
// squares for every node it expands.
#include "SpielKaestchen.h"
