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

    // Calls move(vonX, vonY, nachX, nachY) for every legal move of the player to move, in
    // the order in which the search numbers its children: by piece identifier, then by
    // target column, then by target row. move must leave this board as it is (it plays
    // on a copy), because the walk reads the board between the calls.
    template <class Move>
    void forEachLegalMove(Move move);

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

    // The steps of bewegen.
    void expireEnPassant();
    bool refuses(int vonX, int vonY, int nachX, int nachY, bool isAI);
    bool isLegal(int vonX, int vonY, int nachX, int nachY);
    void noteDoubleStep(const SpielFigur& mover, int vonX, int vonY, int nachX);
    bool takeVictim(SpielKaestchen& to);
    void takeEnPassant(int nachX, int nachY);
    void printMove(int vonX, int vonY, int nachX, int nachY) const;

    void loadModels(GLuint*& table, const char* const files[6]);
};

template <class Move>
void SpielFeld::forEachLegalMove(Move move) {
    // One piece's marks at a time; checkAlles fills all 128 cells on every call.
    bool cells[MAX_X][MAX_Y];
    bool* plane[MAX_X];
    for (int x = 0; x < MAX_X; ++x) plane[x] = cells[x];

    const SpielFigur* own = meineFiguren[istdran];
    for (int id = 0; id < ANZ_FIGUREN; ++id) {
        if (own[id].geschlagen) continue;
        const int x = own[id].posX;
        const int y = own[id].posY;
        checkAlles(plane, x, y);
        for (int k = 0; k < MAX_X; ++k)
            for (int j = 0; j < MAX_Y; ++j)
                if (cells[k][j]) move(x, y, k, j);
    }
}
