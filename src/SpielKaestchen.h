// A square of the board: its own coordinates and the piece standing on it.
#pragma once

#include "SpielFigur.h"

class SpielKaestchen {
public:
    SpielFigur* belegtmit;  // the piece on the square (not owned), or null
    int posX;               // the square's column
    int posY;               // the square's row
    bool leer;              // true exactly when belegtmit is null

    SpielKaestchen() : belegtmit(nullptr), posX(0), posY(0), leer(true) {}
    SpielKaestchen(int X, int Y) : belegtmit(nullptr), posX(X), posY(Y), leer(true) {}

    void setXY(int X, int Y) {
        posX = X;
        posY = Y;
    }
    bool istLeer() const { return leer; }
    // Replaces whatever stood there: this is how a capture takes the square.
    void setSpielFigur(SpielFigur* sp) {
        belegtmit = sp;
        leer = false;
    }
    SpielFigur* getSpielFigur() const { return belegtmit; }
    void unsetSpielFigur() {
        belegtmit = nullptr;
        leer = true;
    }
};
