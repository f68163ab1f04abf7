// A piece: its cached placement matrix.
#include "SpielFigur.h"

#include <cstdlib>

void SpielFigur::setMatrix(GLfloat* pos1) {
    // Storing the matrix already held must not free it.
    if (pos && pos != pos1) free(pos);
    pos = pos1;
}
