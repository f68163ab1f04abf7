// The board: set-up, move marking on the wrapping squares, moving, refusals, en passant,
// king captures, copies, printing and the direction of a move.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SpielFeld.h"
#include "gl_context.h"
#include "perft.h"

namespace {

// Tests that call aufstellen() need a current OpenGL context first, since it fills the model
// tables with list names. Boards built with place() or perftStartingPosition() alone carry no
// models and do without it.
void openWindow() {
    testsupport::ensureGLContext();
}

using Squares = std::set<std::pair<int, int>>;

// A caller's mark table. It starts all true, so a marking operation that fails to clear
// every cell shows up as stray marks.
struct Marks {
    bool cells[MAX_X][MAX_Y];
    // The marking operations take a bool**, which a two-dimensional array does not convert to, so
    // rows holds one pointer into cells per column. A Marks has to be used where it was built: the
    // rows of a copy would still point into the first object's cells.
    bool* rows[MAX_X];
    Marks() {
        for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];
        std::memset(cells, 1, sizeof cells);
    }
    bool** get() { return rows; }
    // Collects the marked squares as an ordered set, so an expected list can be written in any
    // order and one comparison finds both missing and stray marks.
    Squares marked() const {
        Squares s;
        for (int x = 0; x < MAX_X; ++x)
            for (int y = 0; y < MAX_Y; ++y)
                if (cells[x][y]) s.insert({x, y});
        return s;
    }
};

// Returns the targets checkAlles gives for the piece on (x, y), using a fresh table per call. The
// result depends on b.istdran: a piece of the side not to move gets an empty set, so tests for
// Black set istdran first.
Squares allesFor(SpielFeld& b, int x, int y) {
    Marks m;
    b.checkAlles(m.get(), x, y);
    return m.marked();
}

// Puts piece [player][id] of type typ on (x, y) of a board built without set-up.
SpielFigur& place(SpielFeld& b, int player, int id, int typ, int x, int y, bool virgin = false) {
    // virgin defaults to false, so a pawn placed without it counts as having moved and gets no
    // double step.
    return b.placePiece(player, id, typ, x, y, virgin);
}

// Returns what printfield() writes. GoogleTest allows one stdout capture at a time, so neither
// this helper nor move() may be called between another CaptureStdout and its GetCapturedStdout.
std::string printed(SpielFeld& b) {
    testing::internal::CaptureStdout();
    b.printfield();
    return testing::internal::GetCapturedStdout();
}

// What one call of bewegen gave back. result is the side to move next, 0 for White and 1 for
// Black, or -1 minus the owner of a captured king. A refused move returns the unchanged side, so a
// 0 alone does not tell White's refused move from Black's played one; out or the board has to
// settle it.
struct Outcome {
    int result;
    std::string out;
};
// Plays (vx, vy) to (nx, ny), x before y, and captures the text printed meanwhile. The result is
// stored before the capture is closed, so out holds all that bewegen wrote. With isAI true the
// move is neither checked for legality nor printed.
Outcome move(SpielFeld& b, int vx, int vy, int nx, int ny, bool isAI = false) {
    testing::internal::CaptureStdout();
    const int r = b.bewegen(vx, vy, nx, ny, isAI);
    return {r, testing::internal::GetCapturedStdout()};
}

// Fixture with a new game on the board. GoogleTest builds a new fixture object for each test, so
// moves and captured pieces do not carry over from one test to the next.
class StartBoard : public ::testing::Test {
protected:
    // The context has to exist before aufstellen() runs. The set-up text is kept in setupOutput
    // for the one test that checks it, and stays out of the test log otherwise.
    void SetUp() override {
        openWindow();
        testing::internal::CaptureStdout();
        board.aufstellen();
        setupOutput = testing::internal::GetCapturedStdout();
    }
    SpielFeld board;
    std::string setupOutput;
};

// --- Set-up --------------------------------------------------------------------------

const char* const kModelLines = "Bauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\ndone.\n";

// Each colour lists six names although typ runs from 0 to 6, because the two pawn types share one
// model.
TEST_F(StartBoard, PrintsTheModelLoadingLines) {
    EXPECT_EQ(setupOutput, std::string("Loading white models...\n") + kModelLines +
                               "Loading black models...\n" + kModelLines);
}

// A cell shows the player's digit, then the typ: 03 is a White rook and 16 is Black's king. The
// columns of the print are x and its rows are y, so White's rook on (3, 2) appears in row 2 under
// heading 3.
TEST_F(StartBoard, PrintfieldShowsBothArmiesInRowsTwoToFive) {
    const std::string bar = "\n_________________________________________________\n";
    const std::string empty = "  |  |  |  |  |  |  |  |  |  |  |  |  |  |  |  |";
    std::string expected = "\n__0__1__2__3__4__5__6__7__8__9_10_11_12_13_14_15_\n";
    expected += bar + "0" + empty;
    expected += bar + "1" + empty;
    expected += bar + "2  |  |00|03|02|01|  |  |  |  |10|13|12|11|  |  |";
    expected += bar + "3  |  |00|04|05|01|  |  |  |  |10|14|15|11|  |  |";
    expected += bar + "4  |  |00|04|06|01|  |  |  |  |10|14|16|11|  |  |";
    expected += bar + "5  |  |00|02|03|01|  |  |  |  |10|12|13|11|  |  |";
    expected += bar + "6" + empty;
    expected += bar + "7" + empty;
    EXPECT_EQ(printed(board), expected);
    EXPECT_EQ(board.istdran, 0);
}

TEST_F(StartBoard, PiecesKnowTheirSquareIdentityAndModel) {
    struct Case {
        int id, x, y, typ;
    };
    const Case white[] = {
        {BAUER1, 2, 2, 0}, {TURM1, 3, 2, 3},     {SPRINGER1, 4, 2, 2}, {BAUER5, 5, 2, 1},
        {BAUER2, 2, 3, 0}, {LAEUFER1, 3, 3, 4},  {DAME, 4, 3, 5},      {BAUER6, 5, 3, 1},
        {BAUER3, 2, 4, 0}, {LAEUFER2, 3, 4, 4},  {KOENIG, 4, 4, 6},    {BAUER7, 5, 4, 1},
        {BAUER4, 2, 5, 0}, {SPRINGER2, 3, 5, 2}, {TURM2, 4, 5, 3},     {BAUER8, 5, 5, 1},
    };
    // Both armies are the same block, Black's shifted by eight in x: White's king on (4, 4) gives
    // Black's on (12, 4). One table therefore serves both players, and y needs no change.
    for (int p = 0; p < MAX_SPIELER; ++p) {
        GLuint* models = p == 0 ? board.modelsWhite : board.modelsBlack;
        for (const Case& c : white) {
            const SpielFigur& f = board.getMeineFiguren()[p][c.id];
            const int x = c.x + 8 * p;
            EXPECT_EQ(f.getPosX(), x);
            EXPECT_EQ(f.getPosY(), c.y);
            EXPECT_EQ(f.getTyp(), c.typ);
            EXPECT_EQ(f.getID(), c.id);
            EXPECT_EQ(f.getSpieler(), p);
            EXPECT_FALSE(f.getGeschlagen());
            EXPECT_TRUE(f.virgin);
            EXPECT_EQ(f.fposX, static_cast<float>(x));
            EXPECT_EQ(f.fposY, static_cast<float>(c.y));
            EXPECT_EQ(f.fposH, 0.0f);
            // This compares addresses, not list names. The two pawn types hold the same name in
            // slots 0 and 1, so only the address shows that a piece points at the slot of its own
            // typ and its own colour.
            EXPECT_EQ(f.getModel(), &models[c.typ]);
            EXPECT_EQ(board.mySpielData[x][c.y].getSpielFigur(), &f);
        }
    }
}

TEST_F(StartBoard, PawnTypesShareTheModelAndASecondSetUpReusesTheLists) {
    for (GLuint* models : {board.modelsWhite, board.modelsBlack}) {
        EXPECT_EQ(models[1], models[0]);
        for (int typ = 0; typ < ANZ_TYPEN; ++typ) EXPECT_NE(models[typ], 0u) << typ;
    }
    // The names are saved before the second set-up. If aufstellen() built the models again under
    // new names, the byte comparison below would differ.
    GLuint before[2][ANZ_TYPEN];
    std::memcpy(before[0], board.modelsWhite, sizeof before[0]);
    std::memcpy(before[1], board.modelsBlack, sizeof before[1]);

    // Play a little, then set up again: a new game from the same start.
    move(board, 5, 2, 7, 2);
    move(board, 10, 3, 8, 3);
    testing::internal::CaptureStdout();
    board.aufstellen();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::memcmp(before[0], board.modelsWhite, sizeof before[0]), 0);
    EXPECT_EQ(std::memcmp(before[1], board.modelsBlack, sizeof before[1]), 0);
    EXPECT_EQ(board.istdran, 0);
    EXPECT_EQ(board.getMeineFiguren()[0][BAUER5].getPosX(), 5);
    EXPECT_TRUE(board.getMeineFiguren()[0][BAUER5].virgin);
    // The pawn had gone from (5, 2) to (7, 2), outside the starting block. Placing the pieces
    // again is not enough; squares left over from the old game must be emptied too.
    EXPECT_TRUE(board.mySpielData[7][2].istLeer());
    EXPECT_EQ(board.mySpielData[10][3].getSpielFigur(), &board.getMeineFiguren()[1][BAUER2]);
}

// The perft count and the search start from the placing part of the set-up alone, without
// models: it must give the position of a new game.
TEST(Perft, StartingPositionWithoutModelsEqualsTheSetUp) {
    openWindow();
    // Only setUp needs the window. counted is filled without models, so the comparison covers
    // position fields and leaves out getModel().
    SpielFeld setUp, counted;
    testing::internal::CaptureStdout();
    setUp.aufstellen();
    testing::internal::GetCapturedStdout();
    perftStartingPosition(&counted);
    EXPECT_EQ(counted.istdran, setUp.istdran);
    for (int p = 0; p < MAX_SPIELER; ++p)
        for (int i = 0; i < ANZ_FIGUREN; ++i) {
            const SpielFigur& a = setUp.getMeineFiguren()[p][i];
            const SpielFigur& b = counted.getMeineFiguren()[p][i];
            EXPECT_EQ(a.getTyp(), b.getTyp());
            EXPECT_EQ(a.getPosX(), b.getPosX());
            EXPECT_EQ(a.getPosY(), b.getPosY());
            EXPECT_EQ(a.getGeschlagen(), b.getGeschlagen());
            EXPECT_EQ(a.virgin, b.virgin);
            EXPECT_EQ(a.getID(), b.getID());
            EXPECT_EQ(a.getSpieler(), b.getSpieler());
        }
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y) {
            const SpielFigur* a = setUp.mySpielData[x][y].getSpielFigur();
            const SpielFigur* b = counted.mySpielData[x][y].getSpielFigur();
            ASSERT_EQ(a == nullptr, b == nullptr) << x << "," << y;
            if (a) {
                // The two boards own separate pieces, so a and b can't be compared as pointers.
                // Instead b must be the piece with the same player and id in counted's own array.
                EXPECT_EQ(b, &counted.getMeineFiguren()[a->getSpieler()][a->getID()]);
            }
        }
}

// --- Marking in the starting position ------------------------------------------------

TEST_F(StartBoard, EachSideHas34MovesFromKnightsRooksAndPawns) {
    for (int player = 0; player < MAX_SPIELER; ++player) {
        // checkAlles serves only the side to move, so the turn is set by hand to count Black's
        // moves without playing one.
        board.istdran = player;
        int knights = 0, rooks = 0, pawns = 0, others = 0;
        for (int id = 0; id < ANZ_FIGUREN; ++id) {
            const SpielFigur& f = board.getMeineFiguren()[player][id];
            const int n = static_cast<int>(allesFor(board, f.getPosX(), f.getPosY()).size());
            switch (f.getTyp()) {
                case 0:
                case 1:
                    pawns += n;
                    break;
                case 2:
                    knights += n;
                    break;
                case 3:
                    rooks += n;
                    break;
                default:
                    others += n;
            }
        }
        // Two knights with 5 targets, two rooks with 4 and eight pawns with 2 give 10 + 8 + 16 =
        // 34, the perft value at depth 1. Bishops, queen and king are boxed in by their own army.
        EXPECT_EQ(knights, 10) << "player " << player;
        EXPECT_EQ(rooks, 8) << "player " << player;
        EXPECT_EQ(pawns, 16) << "player " << player;
        EXPECT_EQ(others, 0) << "player " << player;
    }
}

TEST_F(StartBoard, TargetsOfSinglePiecesWrapAroundTheBoard) {
    struct Case {
        const char* what;
        int x, y;
        Squares targets;
    };
    // The y axis is a ring of eight. The rook on (3, 2) walks y = 1, 0, 7, 6 and stops before its
    // own knight on (3, 5). The knight on (4, 2) loses three of its eight jumps, (2, 3), (3, 4)
    // and (5, 4), to its own pieces.
    const Case cases[] = {
        {"knight", 4, 2, {{2, 1}, {3, 0}, {5, 0}, {6, 1}, {6, 3}}},
        {"knight", 3, 5, {{2, 7}, {4, 7}, {1, 4}, {1, 6}, {5, 6}}},
        {"rook wraps from row 0 to row 7", 3, 2, {{3, 1}, {3, 0}, {3, 7}, {3, 6}}},
        {"rook", 4, 5, {{4, 6}, {4, 7}, {4, 0}, {4, 1}}},
        {"BauerR double step", 5, 2, {{6, 2}, {7, 2}}},
        {"BauerL double step", 2, 3, {{1, 3}, {0, 3}}},
        {"queen boxed in", 4, 3, {}},
        {"king boxed in", 4, 4, {}},
        {"bishop boxed in", 3, 3, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(allesFor(board, c.x, c.y), c.targets) << c.what;
}

TEST_F(StartBoard, CheckAllesMarksNothingForPiecesThatMayNotMove) {
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {
        {"empty square", 0, 0},
        {"opponent's knight", 12, 2},
        {"opponent's pawn", 10, 2},
    };
    // Black's knight and pawn would have targets if it were Black's turn. Because Marks starts all
    // true, an empty set also proves that the table is cleared when the piece may not move.
    for (const Case& c : cases) EXPECT_TRUE(allesFor(board, c.x, c.y).empty()) << c.what;

    // A captured piece still standing on its square (as a captured king does).
    board.getMeineFiguren()[0][SPRINGER1].setGeschlagen(true);
    EXPECT_TRUE(allesFor(board, 4, 2).empty()) << "captured piece";
}

TEST_F(StartBoard, APawnHasNoDoubleStepAfterItsFirstMove) {
    // From (5, 2) the pawn could also have gone straight to (7, 2). Taking one step uses up that
    // right, so a single square ahead is left. Black's knight goes out and back only to hand the
    // turn to White again.
    move(board, 5, 2, 6, 2);
    move(board, 12, 2, 11, 0);  // Black's knight
    EXPECT_EQ(allesFor(board, 6, 2), (Squares{{7, 2}}));
    move(board, 6, 2, 7, 2);
    move(board, 11, 0, 12, 2);
    EXPECT_EQ(allesFor(board, 7, 2), (Squares{{8, 2}}));
}

// --- Lone pieces and blocked pawns ---------------------------------------------------

TEST(LonePiece, CountsOfSlidingPiecesOnTheTorus) {
    struct Case {
        const char* what;
        int typ;
        size_t count;
    };
    // On the 16 by 8 torus a rook reaches 15 + 7 = 22 squares. Each bishop diagonal closes after
    // 16 steps, so it has 15 others; the two diagonals meet again after 4, 8 and 12 steps, giving
    // 15 + 15 - 3 = 27. The queen has 22 + 27 - 1 = 48, as the square 8 steps along both diagonals
    // also lies on the rook's line.
    const Case cases[] = {
        {"rook", 3, 22}, {"bishop", 4, 27}, {"queen", 5, 48}, {"king", 6, 8}, {"knight", 2, 8},
    };
    // With no edges, the counts must be the same from each square; corners and inner squares are
    // mixed to show that.
    const std::pair<int, int> squares[] = {{0, 0}, {7, 3}, {15, 7}, {9, 1}};
    for (const Case& c : cases)
        for (auto [x, y] : squares) {
            SpielFeld b;
            place(b, 0, 1, c.typ, x, y);
            Marks m;
            b.checkAlles(m.get(), x, y);
            EXPECT_EQ(m.marked().size(), c.count) << c.what << " on " << x << "," << y;
            // On an empty ring a slider comes back to where it started, so the walk has to stop at
            // the piece itself without marking it.
            EXPECT_FALSE(m.cells[x][y]) << c.what << " marks its own square";
        }
}

TEST(LonePiece, RookMarksItsRowAndColumn) {
    SpielFeld b;
    place(b, 0, TURM1, 3, 6, 5);
    Squares expected;
    for (int x = 0; x < MAX_X; ++x)
        if (x != 6) expected.insert({x, 5});
    for (int y = 0; y < MAX_Y; ++y)
        if (y != 5) expected.insert({6, y});
    EXPECT_EQ(allesFor(b, 6, 5), expected);
}

TEST(BlockedPawn, NothingPassesThroughAndNothingIsCapturedStraightOn) {
    struct Case {
        const char* what;
        int blockerPlayer;  // -1: none
        int blockerX;
        Squares targets;
    };
    // A virgin BauerR on (5, 2): first square (6, 2), second (7, 2).
    const Case cases[] = {
        {"free path", -1, 0, {{6, 2}, {7, 2}}},
        {"own piece on the first square", 0, 6, {}},
        {"opponent on the first square", 1, 6, {}},
        {"own piece on the second square", 0, 7, {{6, 2}}},
        {"opponent on the second square", 1, 7, {{6, 2}}},
    };
    // The blocker stands in the pawn's own row, y = 2. On (6, 2) it stops both steps, whoever owns
    // it; on (7, 2) it stops only the second, which leaves (6, 2).
    for (const Case& c : cases) {
        SpielFeld b;
        place(b, 0, BAUER5, 1, 5, 2, true);
        if (c.blockerPlayer >= 0) place(b, c.blockerPlayer, TURM1, 3, c.blockerX, 2);
        EXPECT_EQ(allesFor(b, 5, 2), c.targets) << c.what;
    }
}

TEST(PawnCapture, OnlyDiagonallyAheadAndOnlyOpponents) {
    SpielFeld b;
    place(b, 0, BAUER1, 0, 0, 0);  // BauerL on (0, 0): ahead is column 15
    place(b, 1, TURM1, 3, 15, 7);  // opponent at (-1, -1), across both seams
    place(b, 0, TURM2, 3, 15, 1);  // own piece at (-1, +1)
    place(b, 1, DAME, 5, 1, 1);    // behind the pawn: not its business
    // (15, 0) is the step ahead and (15, 7) the capture. (14, 0) is missing because the pawn was
    // placed as already moved, and (15, 1) because a pawn can't take its own rook.
    EXPECT_EQ(allesFor(b, 0, 0), (Squares{{15, 0}, {15, 7}}));
}

// --- Moving --------------------------------------------------------------------------

TEST_F(StartBoard, RefusedMovesPrintTheirReasonAndChangeNothing) {
    struct Case {
        int vx, vy, nx, ny;
        const char* text;
    };
    // Three reasons are covered: an empty origin, a piece of the side not to move, and an
    // unreachable target. The last has two cases with the same text: (4, 3) holds White's own
    // queen, while (4, 0) is empty but no knight's jump away.
    const Case cases[] = {
        {0, 0, 1, 1, "Das Feld  X: 0 Y: 0war leer, ich kann nichts bewegen\n"},
        {10, 2, 9, 2,
         "Das Feld  X: 10 Y: 2war nicht leer, der Spieler ist jedoch nicht an der Reihe\n"},
        {4, 2, 4, 3,
         "Das Feld  X: 4 Y: 2war nicht leer, der Spieler darf jedoch nicht nach x: 4 y: 3\n"},
        {4, 2, 4, 0,
         "Das Feld  X: 4 Y: 2war nicht leer, der Spieler darf jedoch nicht nach x: 4 y: 0\n"},
    };
    const std::string before = printed(board);
    for (const Case& c : cases) {
        const Outcome o = move(board, c.vx, c.vy, c.nx, c.ny);
        EXPECT_EQ(o.result, 0) << c.text;
        EXPECT_EQ(o.out, c.text);
        EXPECT_EQ(board.istdran, 0);
        EXPECT_EQ(printed(board), before);
    }
}

TEST_F(StartBoard, ARefusedMoveStillExpiresTheMoversOwnMarks) {
    move(board, 5, 2, 7, 2);
    move(board, 13, 5, 15, 5);
    // enpassant[x][y] holds the player whose pawn skipped the square and that pawn's id. White's
    // step from (5, 2) to (7, 2) marks (6, 2), and Black's from (13, 5) to (15, 5) marks (14, 5).
    ASSERT_EQ(board.enpassant[6][2][0], 0);
    ASSERT_EQ(board.enpassant[14][5][0], 1);
    const Outcome o = move(board, 4, 2, 4, 3);
    EXPECT_EQ(o.result, 0);
    // 2 and 16 stand for no mark, one past the players 0 and 1 and the ids 0 to 15. The mover's
    // marks are dropped before the move is judged, so even a refusal clears White's. Black's has
    // to stay, since White may still use it.
    EXPECT_EQ(board.enpassant[6][2][0], 2);
    EXPECT_EQ(board.enpassant[6][2][1], 16);
    EXPECT_EQ(board.enpassant[14][5][0], 1);
    EXPECT_EQ(board.enpassant[14][5][1], BAUER8);
}

TEST_F(StartBoard, ALegalMovePrintsRowsBeforeColumnsAndPassesTheTurn) {
    Outcome o = move(board, 5, 2, 7, 2);
    EXPECT_EQ(o.result, 1);
    // The text gives y before x, so (5, 2) to (7, 2) reads 2 5 - 2 7. The refusal texts name X
    // first.
    EXPECT_EQ(o.out, "White: 2 5 - 2 7\n");
    EXPECT_EQ(board.enpassant[6][2][0], 0);
    EXPECT_EQ(board.enpassant[6][2][1], BAUER5);
    const SpielFigur& pawn = board.getMeineFiguren()[0][BAUER5];
    EXPECT_EQ(pawn.getPosX(), 7);
    EXPECT_FALSE(pawn.virgin);
    EXPECT_TRUE(board.mySpielData[5][2].istLeer());
    EXPECT_EQ(board.mySpielData[7][2].getSpielFigur(), &pawn);

    o = move(board, 13, 5, 15, 5);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.out, "Black: 5 13 - 5 15\n");
    EXPECT_EQ(board.enpassant[14][5][0], 1);
    EXPECT_EQ(board.enpassant[14][5][1], BAUER8);
    // White's mark stays until White moves again.
    EXPECT_EQ(board.enpassant[6][2][0], 0);
}

TEST_F(StartBoard, ComputerMovesAreNeitherCheckedNorPrinted) {
    // (4, 2) to (8, 0) is no knight's jump, yet it is carried out. A caller that passes isAI must
    // therefore bring a legal move itself.
    const Outcome o = move(board, 4, 2, 8, 0, true);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(board.mySpielData[8][0].getSpielFigur(), &board.getMeineFiguren()[0][SPRINGER1]);
    EXPECT_TRUE(board.mySpielData[4][2].istLeer());
    EXPECT_FALSE(board.myAni->running);
}

TEST_F(StartBoard, CapturedPieceLeavesTheBoardButKeepsItsSquare) {
    move(board, 4, 2, 6, 3);                     // White knight
    move(board, 12, 2, 11, 0);                   // Black knight
    move(board, 6, 3, 8, 2);                     // White knight
    move(board, 11, 0, 12, 2);                   // Black knight back
    const Outcome o = move(board, 8, 2, 10, 3);  // takes Black's BAUER2
    EXPECT_EQ(o.result, 1);
    const SpielFigur& victim = board.getMeineFiguren()[1][BAUER2];
    // The captured pawn still reports (10, 3), where the knight now stands. Code that reads a
    // piece's position has to look at getGeschlagen() first.
    EXPECT_TRUE(victim.getGeschlagen());
    EXPECT_EQ(victim.getPosX(), 10);
    EXPECT_EQ(victim.getPosY(), 3);
    EXPECT_EQ(board.mySpielData[10][3].getSpielFigur(), &board.getMeineFiguren()[0][SPRINGER1]);
}

// --- En passant ----------------------------------------------------------------------

class EnPassant : public StartBoard {
protected:
    // The base SetUp must run first, as the moves need a placed board. Black's move on row 5 only
    // fills a turn while White's pawn walks to (8, 2); Black's double step comes last, so its mark
    // is fresh and White is to move.
    void SetUp() override {
        StartBoard::SetUp();
        move(board, 5, 2, 7, 2);
        move(board, 13, 5, 15, 5);
        move(board, 7, 2, 8, 2);
        move(board, 10, 3, 8, 3);  // skips (9, 3), next to White's pawn
    }
};

TEST_F(EnPassant, ThePassedSquareIsMarkedAndTakingThereRemovesThePawn) {
    EXPECT_EQ(board.enpassant[9][3][0], 1);
    EXPECT_EQ(board.enpassant[9][3][1], BAUER2);
    // (9, 2) is the plain step and (9, 3) the en passant capture. (9, 1) is empty and unmarked, so
    // it is not offered.
    EXPECT_EQ(allesFor(board, 8, 2), (Squares{{9, 2}, {9, 3}}));
    Marks ep;
    board.checkEnPassantSchlagBewegung(ep.get(), 8, 2);
    EXPECT_EQ(ep.marked(), (Squares{{9, 3}}));

    const Outcome o = move(board, 8, 2, 9, 3);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.out, "White: 2 8 - 3 9\n");
    EXPECT_TRUE(board.getMeineFiguren()[1][BAUER2].getGeschlagen());
    // The taken pawn stood on (8, 3), not on the target (9, 3), so this capture has to empty a
    // square that the move itself does not touch.
    EXPECT_TRUE(board.mySpielData[8][3].istLeer());
    EXPECT_EQ(board.mySpielData[9][3].getSpielFigur(), &board.getMeineFiguren()[0][BAUER5]);
}

TEST_F(EnPassant, TheChanceExpiresWhenTheOwnerMovesAgain) {
    move(board, 4, 2, 6, 1);  // White plays something else
    // The mark belongs to Black, so White's move leaves it alone. It goes with Black's next move,
    // which gives White exactly one turn to use it.
    EXPECT_EQ(board.enpassant[9][3][0], 1);
    move(board, 12, 2, 11, 0);  // Black moves: its old mark expires
    EXPECT_EQ(board.enpassant[9][3][0], 2);
    EXPECT_EQ(board.enpassant[9][3][1], 16);
    EXPECT_EQ(allesFor(board, 8, 2), (Squares{{9, 2}}));
    const Outcome o = move(board, 8, 2, 9, 3);
    // 0 means that White is still to move: (9, 3) now has neither a piece nor a mark, so the
    // diagonal step is refused.
    EXPECT_EQ(o.result, 0);
    EXPECT_FALSE(board.getMeineFiguren()[1][BAUER2].getGeschlagen());
}

TEST_F(EnPassant, DirectionOfTheCaptureComesFromTheEnPassantPass) {
    // Filled with 9, which is no direction, so an entry that richtung fails to write shows up. (9,
    // 3) is empty, so an ordinary capture could not explain the move.
    int r[2] = {9, 9};
    board.richtung(r, 8, 2, 9, 3);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 1);
}

// --- King captures -------------------------------------------------------------------

TEST(KingCapture, EndsTheGameWithTheMoverOnItsOrigin) {
    struct Case {
        const char* what;
        int mover;  // player to move
        int typ;    // capturing piece's type
        int vx, vy, nx, ny;
        int result;
    };
    // The result is -1 minus the king's owner: -1 - 1 = -2 for Black's king and -1 - 0 = -1 for
    // White's. The negative range keeps a finished game apart from the sides 0 and 1.
    const Case cases[] = {
        {"White's rook takes Black's king across the seam", 0, 3, 0, 0, 12, 0, -2},
        {"Black's knight takes White's king", 1, 2, 3, 3, 4, 5, -1},
    };
    for (const Case& c : cases) {
        for (bool animated : {false, true}) {
            SpielFeld b;
            b.showAnimations(animated);
            b.istdran = c.mover;
            // The id only picks the slot in the player's array; the typ decides how the piece
            // moves. So TURM1 can act as a knight in the second case.
            SpielFigur& hunter = place(b, c.mover, TURM1, c.typ, c.vx, c.vy, true);
            SpielFigur& king = place(b, 1 - c.mover, KOENIG, 6, c.nx, c.ny);
            place(b, c.mover, KOENIG, 6, 7, 7);
            const Outcome o = move(b, c.vx, c.vy, c.nx, c.ny);
            EXPECT_EQ(o.result, c.result) << c.what;
            EXPECT_EQ(o.out, "") << c.what;
            // The turn passes although the capturing piece stays put. The call ends once the king
            // is marked captured, before any square, position or virgin flag of the hunter
            // changes.
            EXPECT_EQ(b.istdran, 1 - c.mover) << c.what;
            EXPECT_TRUE(king.getGeschlagen()) << c.what;
            EXPECT_EQ(b.mySpielData[c.nx][c.ny].getSpielFigur(), &king) << c.what;
            EXPECT_EQ(b.mySpielData[c.vx][c.vy].getSpielFigur(), &hunter) << c.what;
            EXPECT_EQ(hunter.getPosX(), c.vx) << c.what;
            EXPECT_EQ(hunter.getPosY(), c.vy) << c.what;
            EXPECT_FALSE(b.myAni->running) << c.what;
            EXPECT_EQ(hunter.fposX, static_cast<float>(c.vx)) << c.what;
            EXPECT_EQ(hunter.fposY, static_cast<float>(c.vy)) << c.what;
            EXPECT_TRUE(hunter.virgin) << c.what << ": the move went no further";

            // The captured king is still printed where it stood, but a copy leaves it out.
            const std::string text = printed(b);
            // Player digit, typ 6 and the bar, such as 16| for Black's king. The mover's own king
            // prints the other digit, so it can't be mistaken for the captured one.
            const std::string kingCell = std::to_string(1 - c.mover) + "6|";
            EXPECT_NE(text.find(kingCell), std::string::npos) << c.what;
            SpielFeld copy;
            b.kopieren(&copy);
            EXPECT_TRUE(copy.mySpielData[c.nx][c.ny].istLeer()) << c.what;
            EXPECT_TRUE(copy.getMeineFiguren()[1 - c.mover][KOENIG].getGeschlagen()) << c.what;
        }
    }
}

// --- Animation flag ------------------------------------------------------------------

TEST_F(StartBoard, WithoutAnimationsAMovedPieceIsDrawnOnItsTargetAtOnce) {
    struct Case {
        bool animations;
        float expectX, expectY;
    };
    // The drawn position right after the move from (4, 2) to (6, 3): the target without
    // animations, still the origin with them.
    const Case cases[] = {{false, 6.0f, 3.0f}, {true, 4.0f, 2.0f}};
    for (const Case& c : cases) {
        SpielFeld b;
        testing::internal::CaptureStdout();
        b.aufstellen();
        testing::internal::GetCapturedStdout();
        b.showAnimations(c.animations);
        move(b, 4, 2, 6, 3);
        const SpielFigur& knight = b.getMeineFiguren()[0][SPRINGER1];
        EXPECT_EQ(knight.fposX, c.expectX) << "animations " << c.animations;
        EXPECT_EQ(knight.fposY, c.expectY) << "animations " << c.animations;
        // The square used by the rules changes at once in both cases; only fposX and fposY lag
        // behind while an animation runs.
        EXPECT_EQ(knight.getPosX(), 6);
        EXPECT_EQ(b.myAni->running, c.animations);
        // Switching animations off completes a running one.
        b.showAnimations(false);
        EXPECT_EQ(knight.fposX, 6.0f);
        EXPECT_EQ(knight.fposY, 3.0f);
        EXPECT_FALSE(b.myAni->running);
    }
}

// --- Copies --------------------------------------------------------------------------

void expectSamePosition(SpielFeld& a, SpielFeld& b) {
    // Compares two boards by value, since their pieces have different addresses. Drawing positions
    // and models are left out because a copy does not take them over.
    EXPECT_EQ(a.istdran, b.istdran);
    for (int p = 0; p < MAX_SPIELER; ++p)
        for (int i = 0; i < ANZ_FIGUREN; ++i) {
            const SpielFigur& fa = a.getMeineFiguren()[p][i];
            const SpielFigur& fb = b.getMeineFiguren()[p][i];
            EXPECT_EQ(fa.getTyp(), fb.getTyp()) << p << "/" << i;
            EXPECT_EQ(fa.getSpieler(), fb.getSpieler()) << p << "/" << i;
            EXPECT_EQ(fa.getID(), fb.getID()) << p << "/" << i;
            EXPECT_EQ(fa.getPosX(), fb.getPosX()) << p << "/" << i;
            EXPECT_EQ(fa.getPosY(), fb.getPosY()) << p << "/" << i;
            EXPECT_EQ(fa.getGeschlagen(), fb.getGeschlagen()) << p << "/" << i;
            EXPECT_EQ(fa.virgin, fb.virgin) << p << "/" << i;
        }
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y) {
            EXPECT_EQ(a.enpassant[x][y][0], b.enpassant[x][y][0]) << x << "," << y;
            EXPECT_EQ(a.enpassant[x][y][1], b.enpassant[x][y][1]) << x << "," << y;
        }
    // The printed text compares the squares themselves, by the player and typ standing on each.
    // The loops above read only the pieces' own fields and the en passant marks.
    EXPECT_EQ(printed(a), printed(b));
}

TEST_F(StartBoard, ACopyIsTheSamePositionAndMovesIndependently) {
    // Two double steps leave a mark of each player, White's on (6, 2) and Black's on (9, 3), so
    // the copy has marks to carry over as well as pieces.
    move(board, 5, 2, 7, 2);
    move(board, 10, 3, 8, 3);
    SpielFeld copy;
    board.kopieren(&copy);
    expectSamePosition(board, copy);
    // The copy's pieces are its own, and drawing state is not copied.
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y)
            if (!copy.mySpielData[x][y].istLeer()) {
                const SpielFigur* f = copy.mySpielData[x][y].getSpielFigur();
                // Each square of the copy must point into the copy's own array. A pointer into the
                // first board would let a move on the copy change the original.
                EXPECT_EQ(f, &copy.getMeineFiguren()[f->getSpieler()][f->getID()]);
                EXPECT_EQ(f->getModel(), nullptr);
            }

    // A second copy taken before the move serves as a snapshot. Comparing the board with it
    // afterwards shows that playing on the first copy left the original unchanged.
    SpielFeld reference;
    board.kopieren(&reference);
    const Outcome o = move(copy, 7, 2, 8, 3, true);  // White's pawn takes Black's pawn
    EXPECT_EQ(o.result, 1);
    EXPECT_TRUE(copy.getMeineFiguren()[1][BAUER2].getGeschlagen());
    expectSamePosition(board, reference);
    EXPECT_FALSE(board.getMeineFiguren()[1][BAUER2].getGeschlagen());
    EXPECT_EQ(board.mySpielData[7][2].getSpielFigur(), &board.getMeineFiguren()[0][BAUER5]);
}

// --- Marking for display -------------------------------------------------------------

TEST_F(StartBoard, CheckBedrohungMarksAnyPieceAndTracesTheSelection) {
    Marks m;
    testing::internal::CaptureStdout();
    // Unlike checkAlles, this ignores whose turn it is. The marks are those of White's knight on
    // (4, 2) shifted by eight in x, while allesFor below still returns nothing.
    board.checkBedrohung(m.get(), 12, 2);  // Black's knight while White is to move
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.marked(), (Squares{{10, 1}, {11, 0}, {13, 0}, {14, 1}, {14, 3}}));
    // The text is compared byte for byte: \xe4 is a single Latin-1 byte, and the closing 1 has no
    // line break after it.
    EXPECT_EQ(out,
              "\n Es wurde zum Testen eine Figur mit dem Typ : 2 an Position X: 12 Y: 2 "
              "ausgew\xe4hlt\n1");
    EXPECT_TRUE(allesFor(board, 12, 2).empty());
}

TEST_F(StartBoard, CheckBedrohungLongFormPrefixesTypeAndCaller) {
    Marks m;
    testing::internal::CaptureStdout();
    // The fourth argument selects the long form, which puts the piece's typ and that value in
    // front, here 3 and 7. The marks are the same as those checkAlles gives for this rook.
    board.checkBedrohung(m.get(), 3, 2, 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "3 7\n Es wurde zum Testen eine Figur mit dem Typ : 3 an Position X: 3 Y: 2 "
              "ausgew\xe4hlt\n1");
    EXPECT_EQ(m.marked(), (Squares{{3, 1}, {3, 0}, {3, 7}, {3, 6}}));
}

TEST_F(StartBoard, CheckBedrohungOnAnEmptySquareMarksAndPrintsNothing) {
    for (bool longForm : {false, true}) {
        Marks m;
        testing::internal::CaptureStdout();
        if (longForm)
            board.checkBedrohung(m.get(), 8, 0, 1);
        else
            board.checkBedrohung(m.get(), 8, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "long form " << longForm;
        // The table must be cleared even when there is no piece to mark for, or the caller would
        // see its old marks.
        EXPECT_TRUE(m.marked().empty());
    }
}

TEST_F(StartBoard, SingleMarkingOperationsSplitThePawnsReach) {
    // Put a Black rook diagonally ahead of White's BauerR on (5, 2).
    place(board, 1, TURM1, 3, 6, 3);
    // Black's TURM1 began on (11, 2). Emptying that square by hand keeps the one piece from
    // standing on two squares.
    board.mySpielData[11][2].unsetSpielFigur();
    Marks moves, captures, ep;
    board.checkBewegung(moves.get(), 5, 2);
    board.checkSchlagBewegung(captures.get(), 5, 2);
    board.checkEnPassantSchlagBewegung(ep.get(), 5, 2);
    // The pawn's steps, ordinary captures and en passant captures are marked by separate
    // operations, each clearing its table first. checkAlles gives their union: two steps, one
    // capture and no en passant square here.
    EXPECT_EQ(moves.marked(), (Squares{{6, 2}, {7, 2}}));
    EXPECT_EQ(captures.marked(), (Squares{{6, 3}}));
    EXPECT_TRUE(ep.marked().empty());
    EXPECT_EQ(allesFor(board, 5, 2), (Squares{{6, 2}, {7, 2}, {6, 3}}));
}

// --- Direction of a move -------------------------------------------------------------

TEST(Richtung, TiesBetweenDirectionsOnTheTorus) {
    struct Piece {
        int player, id, typ, x, y;
        bool virgin;
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        int vx, vy, nx, ny;
        int dx, dy;
    };
    // On the torus several directions can lead to one target, and these cases fix the choice: the
    // larger dx wins, then the larger dy. The queen reaches (8, 0) in 8 steps along its row both
    // ways and along all four diagonals, so (1, 1) is chosen. A blocked way drops out: with a pawn
    // on (4, 0) the rook gets (-1, 0). Knights return the whole jump, pawns a single step, and (0,
    // 0) means that no direction leads there.
    const Case cases[] = {
        {"rook, target on an empty row", {{0, 4, 3, 0, 0, false}}, 0, 0, 8, 0, 1, 0},
        {"rook, target on an empty column", {{0, 4, 3, 0, 0, false}}, 0, 0, 0, 4, 0, 1},
        {"bishop, all four diagonals reach", {{0, 2, 4, 0, 0, false}}, 0, 0, 4, 4, 1, 1},
        {"bishop, only (+1,-1) and (-1,+1) reach: larger dx wins",
         {{0, 2, 4, 0, 0, false}, {0, 8, 0, 1, 1, false}, {0, 9, 0, 15, 7, false}},
         0,
         0,
         4,
         4,
         1,
         -1},
        {"queen, six directions reach", {{0, 1, 5, 0, 0, false}}, 0, 0, 8, 0, 1, 1},
        {"rook captures, both ways round",
         {{0, 4, 3, 0, 0, false}, {1, 8, 0, 8, 0, false}},
         0,
         0,
         8,
         0,
         1,
         0},
        {"rook captures, the other way blocked",
         {{0, 4, 3, 0, 0, false}, {1, 8, 0, 8, 0, false}, {0, 9, 0, 4, 0, false}},
         0,
         0,
         8,
         0,
         -1,
         0},
        {"knight", {{0, 6, 2, 4, 2, false}}, 4, 2, 6, 3, 2, 1},
        {"knight across both seams", {{0, 6, 2, 15, 7, false}}, 15, 7, 0, 1, 1, 2},
        {"pawn double step", {{0, 12, 1, 5, 2, true}}, 5, 2, 7, 2, 1, 0},
        {"pawn capture", {{0, 8, 0, 2, 2, false}, {1, 4, 3, 1, 3, false}}, 2, 2, 1, 3, -1, 1},
        {"empty origin", {}, 0, 0, 1, 0, 0, 0},
        {"unreachable target", {{0, 4, 3, 0, 0, false}}, 0, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SpielFeld b;
        // The first piece in each list is the mover; those after it are blockers or targets. With
        // an empty list the origin stays empty.
        for (const Piece& p : c.pieces) place(b, p.player, p.id, p.typ, p.x, p.y, p.virgin);
        int r[2] = {9, 9};
        b.richtung(r, c.vx, c.vy, c.nx, c.ny);
        EXPECT_EQ(r[0], c.dx) << c.what;
        EXPECT_EQ(r[1], c.dy) << c.what;
    }
}

}  // namespace
