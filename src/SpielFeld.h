// The game board: both armies on the 16 x 8 wrapping squares, the en passant table, the
// piece models and the animator; set-up, move marking, moving and copying.
#pragma once

#include <GL/gl.h>

#include "constants.h"
#include "SpielFigur.h"
#include "SpielKaestchen.h"
#include "Animate.h"

class SpielFeld {
public:
    SpielFigur** meineFiguren;     // [player][piece identifier]; owned
    SpielKaestchen** mySpielData;  // [x][y]; owned
    int istdran;                   // the player to move, 0 or 1
    // [x][y] -> {player whose pawn skipped this square with a double step (2 = none),
    //            that pawn's identifier (16 = none)}; owned
    int*** enpassant;
    Animate* myAni;       // owned
    GLuint* modelsWhite;  // display lists by movement type; null before the first set-up
    GLuint* modelsBlack;
    bool animations;  // moves glide when true, pieces jump when false

    // An empty board: no GL work, so it can exist before the window and as a search copy.
    SpielFeld();
    ~SpielFeld();
    // The board owns its storage through raw pointers; it is duplicated with kopieren.
    SpielFeld(const SpielFeld&) = delete;
    SpielFeld& operator=(const SpielFeld&) = delete;

    // A new game: loads the piece models (needs a current GL context) and places both
    // armies; White moves first.
    void aufstellen();
    // The placing part of a new game, without models or animation: every square emptied,
    // both armies on their starting squares. Pieces take their models from the colour
    // tables once those are loaded.
    void placeArmies();
    // Puts piece [player][id] as type typ on the free square (x, y): owner, square, drawn
    // position, not captured.
    SpielFigur& placePiece(int player, int id, int typ, int x, int y, bool virgin);

    // The marking operations fill all 16 x 8 cells of the caller's table [x][y]. The first
    // three need a piece on (X, Y).
    void checkBewegung(bool** allowedfields, int X, int Y);
    void checkSchlagBewegung(bool** allowedfields, int X, int Y);
    void checkEnPassantSchlagBewegung(bool** allowedfields, int X, int Y);
    // Every legal target of the piece on (X, Y) if it belongs to the player to move and is
    // not captured; otherwise nothing.
    void checkAlles(bool** gesamt, int X, int Y);
    // Every target of the piece on (X, Y), whoever owns it.
    void checkBedrohung(bool** gesamt, int X, int Y);
    void checkBedrohung(bool** gesamt, int X, int Y, int typ);

    // The direction step (dx, dy) along which the piece on (vonX, vonY) reaches
    // (nachX, nachY); (0, 0) when it cannot.
    void richtung(int* richtung, int vonX, int vonY, int nachX, int nachY);

    // Returns the player now to move, the unchanged player for a refused move, or
    // -1 - owner when the move captured a king. isAI: no check, no animation, no output.
    int bewegen(int vonX, int vonY, int nachX, int nachY);
    int bewegen(int vonX, int vonY, int nachX, int nachY, bool isAI);

    // Copies the position into dolly, which must be a freshly constructed board.
    void kopieren(SpielFeld* dolly);

    void tick(float tikie);
    void showAnimations(bool a);
    void printfield();

    SpielFigur** getMeineFiguren() { return meineFiguren; }

private:
    // The three rules by which a piece reaches a square: moving to a free square, capturing
    // (and the free squares before the capture), and taking en passant.
    enum class Walk { Moves, Captures, EnPassant };
    // Walks every direction of piece c on (X, Y) under one rule and calls
    // reach(x, y, dx, dy) for each square the rule lets it reach along (dx, dy).
    template <Walk rule, class Reach>
    void walk(int X, int Y, const SpielFigur& c, Reach reach) const;
    template <Walk rule>
    void mark(bool** out, int X, int Y, const SpielFigur& c) const;
    void markAll(bool** out, int X, int Y, const SpielFigur& c) const;
    bool enPassantOpen(int x, int y) const;

    void loadModels(GLuint*& table, const char* const files[6]);
};
