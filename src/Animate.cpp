// The move animator: the drawn position of the moved piece follows the move's direction
// across the seams of the board until it reaches the piece's square.
#include "Animate.h"

#include <cmath>

#include "SpielFeld.h"

namespace {
constexpr int TYP_SPRINGER = 2;
}

Animate::Animate(SpielFeld* feld)
    : meinFeld(feld),
      aktuelleFigur(nullptr),
      deltaX(0),
      deltaY(0),
      startX(0),
      startY(0),
      running(false),
      accummulatedticks(0) {}

void Animate::neueBewegung(int nachX, int nachY, SpielFigur* neueFigur) {
    finishMove();
    accummulatedticks = 0;
    aktuelleFigur = neueFigur;
    startX = neueFigur->posX;
    startY = neueFigur->posY;
    int dir[2];
    meinFeld->richtung(dir, startX, startY, nachX, nachY);
    deltaX = dir[0];
    deltaY = dir[1];
    running = true;
}

void Animate::anitick(float amount) {
    if (!running) return;
    SpielFigur& f = *aktuelleFigur;

    // The path parameter counts direction steps; dividing by the step's length makes the
    // piece cover `amount` squares of straight-line distance, diagonal or knight alike.
    const float step = amount / std::sqrt(static_cast<float>(deltaX * deltaX + deltaY * deltaY));
    const float t = accummulatedticks + step;
    accummulatedticks = t;

    // Across a seam the drawn position jumps by a whole board length, which is the same
    // place on the torus; keeping it within half a square of the board lets the end test
    // below compare with the target on the right side of the seam.
    f.fposX = startX + deltaX * t;
    while (f.fposX < -0.5f) f.fposX += MAX_X;
    while (f.fposX > 15.5f) f.fposX -= MAX_X;
    f.fposY = startY + deltaY * t;
    while (f.fposY < -0.5f) f.fposY += MAX_Y;
    while (f.fposY > 7.5f) f.fposY -= MAX_Y;

    // A knight's direction is its whole jump, so t runs from 0 to 1 along a parabola.
    if (f.meinTyp == TYP_SPRINGER) {
        const float h = springerHoehe * (t - t * t);
        f.fposH = h < 0 ? 0 : h;
    }

    // The board has already moved the piece logically, so posX/posY are the target.
    if (std::fabs(deltaX * step) >= std::fabs(f.fposX - f.posX) &&
        std::fabs(deltaY * step) >= std::fabs(f.fposY - f.posY)) {
        f.fposX = static_cast<float>(f.posX);
        f.fposY = static_cast<float>(f.posY);
        f.fposH = 0;
        running = false;
    }
}

void Animate::finishMove() {
    if (!running) return;
    SpielFigur& f = *aktuelleFigur;
    f.fposX = static_cast<float>(f.posX);
    f.fposY = static_cast<float>(f.posY);
    f.fposH = 0;
    startX = static_cast<int>(f.fposX);
    startY = static_cast<int>(f.fposY);
    running = false;
}
