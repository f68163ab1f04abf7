// The shapes of the six chess pieces, built from the mesh blocks of models_geom.h.
#pragma once

#include "models_geom.h"

namespace datagen {

// Model units: the base stands on y = 0 with a diameter of about 1.15, up is +y.
// `facing` is +1 or -1: the side (+x or -x) the knight's muzzle and the bishop's slit face.
std::vector<Mesh> buildPawn();
std::vector<Mesh> buildRook();
std::vector<Mesh> buildKnight(int facing);
std::vector<Mesh> buildBishop(int facing);
std::vector<Mesh> buildQueen();
std::vector<Mesh> buildKing();

}  // namespace datagen
