// A piece: its type, owner and square, and where it is drawn while it moves.
#pragma once

#include <GL/gl.h>

#include "constants.h"

class SpielFigur {
public:
    bool virgin;      // not moved since the set-up; a pawn may then advance two squares
    float fposX;      // drawn column, in squares; equals posX at rest
    float fposY;      // drawn row; equals posY at rest
    float fposH;      // drawn height above the board; only a jumping knight leaves it
    int meinTyp;      // movement type 0 to 6
    int meinID;       // identifier 0 to 15, the index in the owner's piece array
    int meinSpieler;  // owner, 0 or 1
    bool geschlagen;  // captured
    int posX;         // column of the square the piece stands on
    int posY;         // row of the square the piece stands on
    GLuint* model;    // slot of this piece's display list in the board's model table
    GLfloat* pos;     // cached placement matrix (16 floats from malloc), owned; or null

    // A new piece counts as captured until the board places it. The remaining fields are
    // zeroed so that a board that was never set up holds no indeterminate values.
    SpielFigur()
        : virgin(true),
          fposX(0),
          fposY(0),
          fposH(0),
          meinTyp(0),
          meinID(0),
          meinSpieler(0),
          geschlagen(true),
          posX(0),
          posY(0),
          model(nullptr),
          pos(nullptr) {}

    // Types outside 0 to 6 are ignored, so a bad value can never index the tables.
    void setTyp(int num) {
        if (num >= 0 && num <= ANZ_TYPEN - 1) meinTyp = num;
    }
    int getTyp() const { return meinTyp; }
    void setSpieler(int num) { meinSpieler = num; }
    int getSpieler() const { return meinSpieler; }
    void setID(int num) { meinID = num; }
    int getID() const { return meinID; }
    // Only the logical square; the drawn position is the animator's business.
    void setPos(int X, int Y) {
        posX = X;
        posY = Y;
    }
    int getPosX() const { return posX; }
    int getPosY() const { return posY; }
    void setGeschlagen(bool val) { geschlagen = val; }
    bool getGeschlagen() const { return geschlagen; }

    // X is the column step and Y the row step, each from -2 to 2.
    bool getBewegung(int X, int Y) const { return bewegungen[meinTyp][Y + 2][X + 2]; }
    bool getSchlagBewegung(int X, int Y) const { return schlagBewegungen[meinTyp][Y + 2][X + 2]; }
    int getRekursionsTiefe() const { return rekursionsTiefe[meinTyp]; }
    int getSchlagRekursionsTiefe() const { return schlagRekursionsTiefe[meinTyp]; }

    void setModel(GLuint* mod) { model = mod; }
    GLuint* getModel() const { return model; }
    // Takes ownership of pos1 (from malloc) and frees the matrix cached before. The board
    // that owns the piece frees the last one when it is destroyed.
    void setMatrix(GLfloat* pos1);
    GLfloat* getMatrix() const { return pos; }
};
