// The move animator: glides one moved piece across the wrapping board to its square, the
// knight in an arc.
#pragma once

#include "SpielFigur.h"

class SpielFeld;

class Animate {
public:
    SpielFeld* meinFeld;        // the board this animator belongs to (not owned)
    SpielFigur* aktuelleFigur;  // the piece being animated (not owned), or null
    int deltaX;                 // column step of the move's direction
    int deltaY;                 // row step of the move's direction
    int startX;                 // column the animation starts from
    int startY;                 // row the animation starts from
    bool running;
    float accummulatedticks;  // path parameter: direction steps travelled so far

    explicit Animate(SpielFeld* feld);

    // Must be called while the piece still stands on its origin and before the turn
    // passes: the direction comes from the board's own move rules.
    void neueBewegung(int nachX, int nachY, SpielFigur* neueFigur);
    // Advances the drawn position by `amount` squares of straight-line path.
    void anitick(float amount);
    // Puts a moving piece on its square at once.
    void finishMove();
};
