// Pieces, squares and the movement tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SpielFeld.h"
#include "SpielFigur.h"
#include "SpielKaestchen.h"
#include "constants.h"

namespace {

// A new piece counts as captured until setGeschlagen(false) is called, so one that was never
// placed is not mistaken for a piece in play.
TEST(SpielFigur, NewPieceIsCapturedUnmovedAndHasNoModelOrMatrix) {
    SpielFigur f;
    EXPECT_TRUE(f.getGeschlagen());
    EXPECT_TRUE(f.virgin);
    EXPECT_EQ(f.getModel(), nullptr);
    EXPECT_EQ(f.getMatrix(), nullptr);
}

TEST(SpielFigur, SetTypIgnoresValuesOutsideTheSevenTypes) {
    // The bad values are the first one past the last type, a negative one and one far outside.
    // Type 4 is set beforehand, so a rejected value has to leave the old type in place rather than
    // reset it.
    for (int bad : {7, -1, 100}) {
        SpielFigur f;
        f.setTyp(4);
        f.setTyp(bad);
        EXPECT_EQ(f.getTyp(), 4) << "setTyp(" << bad << ")";
    }
    SpielFigur f;
    for (int typ = 0; typ < ANZ_TYPEN; ++typ) {
        f.setTyp(typ);
        EXPECT_EQ(f.getTyp(), typ);
    }
}

TEST(SpielFigur, PawnTablesPointAlongTheColumns) {
    SpielFigur links, rechts;
    // Type 0 advances towards smaller x and type 1 towards larger x. The first argument of both
    // lookups is the x offset, so swapping the two pawn types or the two arguments makes these
    // checks fail.
    links.setTyp(0);
    rechts.setTyp(1);
    EXPECT_TRUE(links.getBewegung(-1, 0));
    EXPECT_FALSE(rechts.getBewegung(-1, 0));
    EXPECT_TRUE(rechts.getBewegung(1, 0));
    EXPECT_FALSE(links.getBewegung(1, 0));
    EXPECT_TRUE(rechts.getSchlagBewegung(1, -1));
    EXPECT_TRUE(rechts.getSchlagBewegung(1, 1));
    EXPECT_FALSE(links.getSchlagBewegung(1, -1));
    EXPECT_TRUE(links.getSchlagBewegung(-1, -1));
    EXPECT_TRUE(links.getSchlagBewegung(-1, 1));
    // A pawn never captures straight ahead and never moves along a row.
    EXPECT_FALSE(links.getSchlagBewegung(-1, 0));
    EXPECT_FALSE(rechts.getSchlagBewegung(1, 0));
    for (int dy : {-2, -1, 1, 2}) {
        EXPECT_FALSE(links.getBewegung(0, dy));
        EXPECT_FALSE(rechts.getBewegung(0, dy));
    }
}

TEST(SpielFigur, NonPawnsCaptureExactlyTheWayTheyMove) {
    // Types 0 and 1 are left out because pawns capture on other cells than they move to.
    for (int typ = 2; typ < ANZ_TYPEN; ++typ) {
        SpielFigur f;
        f.setTyp(typ);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                EXPECT_EQ(f.getBewegung(dx, dy), f.getSchlagBewegung(dx, dy))
                    << TYPEN[typ] << " " << dx << "," << dy;
        EXPECT_EQ(f.getRekursionsTiefe(), f.getSchlagRekursionsTiefe());
    }
}

TEST(SpielFigur, DirectionCountsAndStepCountsPerType) {
    struct Case {
        int typ;
        int moveCells;
        int captureCells;
        int steps;  // 0: slides
    };
    // The row {0, 1, 2, 1} reads: type 0 has one cell to move to, two to capture on, and goes a
    // single step. Types 3 and 4 have equal counts, so this table alone does not tell them apart.
    const Case cases[] = {
        {0, 1, 2, 1}, {1, 1, 2, 1}, {2, 8, 8, 1}, {3, 4, 4, 0},
        {4, 4, 4, 0}, {5, 8, 8, 0}, {6, 8, 8, 1},
    };
    for (const Case& c : cases) {
        SpielFigur f;
        f.setTyp(c.typ);
        int moves = 0, captures = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                // Each allowed offset adds one. For type 0 only (-1, 0) counts among the 25
                // offsets, which gives the expected 1.
                moves += f.getBewegung(dx, dy);
                captures += f.getSchlagBewegung(dx, dy);
            }
        EXPECT_EQ(moves, c.moveCells) << TYPEN[c.typ];
        EXPECT_EQ(captures, c.captureCells) << TYPEN[c.typ];
        // The totals do not show which cells are set, so the zero offset, a move that would leave
        // the piece where it stands, is ruled out separately.
        EXPECT_FALSE(f.getBewegung(0, 0)) << TYPEN[c.typ];
        EXPECT_FALSE(f.getSchlagBewegung(0, 0)) << TYPEN[c.typ];
        EXPECT_EQ(f.getRekursionsTiefe(), c.steps) << TYPEN[c.typ];
    }
    // Only the knight leaves the 3 x 3 neighbourhood, and it never stays in it.
    SpielFigur springer;
    // With the count of eight above, nine refusals here place all the knight's cells in the outer
    // ring.
    springer.setTyp(2);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) EXPECT_FALSE(springer.getBewegung(dx, dy));
}

TEST(SpielFigur, SetMatrixReleasesTheMatrixItReplaces) {
    // Run under AddressSanitizer: a leak or a double free fails the test program.
    SpielFigur f;
    // The piece takes ownership of the buffer, so the test never frees it itself.
    f.setMatrix(static_cast<GLfloat*>(malloc(16 * sizeof(GLfloat))));
    GLfloat* second = static_cast<GLfloat*>(malloc(16 * sizeof(GLfloat)));
    f.setMatrix(second);
    EXPECT_EQ(f.getMatrix(), second);
    // Storing the same matrix again must keep it alive.
    f.setMatrix(second);
    // Writing the last of the 16 floats touches the memory, so the sanitizer reports it if the
    // repeated call had freed the matrix.
    second[15] = 1.0f;
    f.setMatrix(nullptr);
    EXPECT_EQ(f.getMatrix(), nullptr);
}

TEST(SpielFigur, BoardReleasesThePiecesLastMatrices) {
    // The leak check of the sanitizer run catches a matrix left behind.
    SpielFeld* board = new SpielFeld;
    // One piece of each player gets a matrix and neither stands on a square, so the release cannot
    // depend on the squares' pointers.
    board->getMeineFiguren()[1][7].setMatrix(static_cast<GLfloat*>(malloc(16 * sizeof(GLfloat))));
    board->getMeineFiguren()[0][0].setMatrix(static_cast<GLfloat*>(malloc(16 * sizeof(GLfloat))));
    delete board;
}

TEST(SpielKaestchen, StartsEmptyWithItsCoordinates) {
    SpielKaestchen a;
    EXPECT_TRUE(a.istLeer());
    EXPECT_EQ(a.getSpielFigur(), nullptr);
    EXPECT_EQ(a.posX, 0);
    EXPECT_EQ(a.posY, 0);
    // The two coordinates differ, so storing them in swapped order would be noticed.
    SpielKaestchen b(13, 6);
    EXPECT_TRUE(b.istLeer());
    EXPECT_EQ(b.posX, 13);
    EXPECT_EQ(b.posY, 6);
    b.setXY(2, 7);
    EXPECT_EQ(b.posX, 2);
    EXPECT_EQ(b.posY, 7);
}

// A square only points at its piece. Marking a replaced piece as captured is left to the caller,
// as the unchanged flag and position of the first piece show.
TEST(SpielKaestchen, SetSpielFigurReplacesWithoutTouchingTheReplacedPiece) {
    SpielFigur first, second;
    first.setPos(3, 4);
    first.setGeschlagen(false);
    SpielKaestchen sq(3, 4);
    sq.setSpielFigur(&first);
    EXPECT_FALSE(sq.istLeer());
    sq.setSpielFigur(&second);
    EXPECT_EQ(sq.getSpielFigur(), &second);
    EXPECT_FALSE(sq.istLeer());
    EXPECT_FALSE(first.getGeschlagen());
    EXPECT_EQ(first.getPosX(), 3);
    EXPECT_EQ(first.getPosY(), 4);
    sq.unsetSpielFigur();
    EXPECT_TRUE(sq.istLeer());
    EXPECT_EQ(sq.getSpielFigur(), nullptr);
}

TEST(SpielFeld, NewBoardIsEmptyWithWhiteToMove) {
    SpielFeld board;
    EXPECT_EQ(board.istdran, 0);
    EXPECT_FALSE(board.animations);
    EXPECT_EQ(board.modelsWhite, nullptr);
    EXPECT_EQ(board.modelsBlack, nullptr);
    // Constructing a board places no pieces; the opening position needs a separate call.
    for (int p = 0; p < MAX_SPIELER; ++p)
        for (int i = 0; i < ANZ_FIGUREN; ++i)
            EXPECT_TRUE(board.getMeineFiguren()[p][i].getGeschlagen());
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y) {
            EXPECT_TRUE(board.mySpielData[x][y].istLeer());
            EXPECT_EQ(board.mySpielData[x][y].posX, x);
            EXPECT_EQ(board.mySpielData[x][y].posY, y);
            // Every square starts with the pair 2 and 16, so a table merely filled with zeros
            // would not pass.
            EXPECT_EQ(board.enpassant[x][y][0], 2);
            EXPECT_EQ(board.enpassant[x][y][1], 16);
        }
    // The animation points back to the board that owns it, so each board needs its own.
    EXPECT_EQ(board.myAni->meinFeld, &board);
    EXPECT_FALSE(board.myAni->running);
    EXPECT_EQ(board.myAni->aktuelleFigur, nullptr);
}

TEST(SpielFeld, BoardsDoNotShareStorage) {
    SpielFeld a, b;
    a.mySpielData[3][3].setSpielFigur(&a.getMeineFiguren()[0][0]);
    a.enpassant[6][2][0] = 0;
    EXPECT_TRUE(b.mySpielData[3][3].istLeer());
    EXPECT_EQ(b.enpassant[6][2][0], 2);
    // This compares the addresses of the piece arrays, not their contents, which are alike on two
    // new boards.
    EXPECT_NE(a.getMeineFiguren()[0], b.getMeineFiguren()[0]);
    EXPECT_EQ(b.myAni->meinFeld, &b);
}

}  // namespace
