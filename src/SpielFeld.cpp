// The game board: construction, placing the armies, move marking, moving, copying and
// printing. Loading the pieces' models for a new game is in SpielFeldModels.cpp.
#include "SpielFeld.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <type_traits>

namespace {

constexpr int TYP_BAUER_L = 0;
constexpr int TYP_BAUER_R = 1;
constexpr int TYP_KOENIG = 6;
constexpr int NO_PLAYER = 2;
constexpr int NO_PIECE = 16;

bool isPawn(const SpielFigur& f) {
    return f.meinTyp == TYP_BAUER_L || f.meinTyp == TYP_BAUER_R;
}

// Both axes wrap: the masks map -1 to 15 (columns) and 7 (rows), like a non-negative
// modulo, because both sizes are powers of two.
static_assert(MAX_X == 16 && MAX_Y == 8, "wrapping uses bit masks");
inline int wrapX(int x) {
    return x & (MAX_X - 1);
}
inline int wrapY(int y) {
    return y & (MAX_Y - 1);
}

// The directions of each type, listed once in the order in which the marking loops visit
// the 5 x 5 grids: moves with dy outer and dx inner, captures with dx outer and dy inner.
struct Step {
    int dx, dy;
    bool alsoMove;  // the capture direction is a move direction too
};
struct StepList {
    int count;
    Step steps[8];
};
struct DirectionTables {
    StepList moves[ANZ_TYPEN];
    StepList captures[ANZ_TYPEN];
};

constexpr DirectionTables makeDirectionTables() {
    DirectionTables t{};
    for (int typ = 0; typ < ANZ_TYPEN; ++typ) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (bewegungen[typ][dy + 2][dx + 2])
                    t.moves[typ].steps[t.moves[typ].count++] = Step{dx, dy, true};
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (schlagBewegungen[typ][dy + 2][dx + 2])
                    t.captures[typ].steps[t.captures[typ].count++] =
                        Step{dx, dy, bewegungen[typ][dy + 2][dx + 2]};
    }
    return t;
}
constexpr DirectionTables kDirections = makeDirectionTables();

// Pieces other than pawns capture exactly the way they move, with the same step count.
constexpr bool nonPawnsCaptureLikeTheyMove() {
    for (int typ = 2; typ < ANZ_TYPEN; ++typ) {
        if (rekursionsTiefe[typ] != schlagRekursionsTiefe[typ]) return false;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (bewegungen[typ][r][c] != schlagBewegungen[typ][r][c]) return false;
    }
    return true;
}
static_assert(nonPawnsCaptureLikeTheyMove(), "markAll relies on it");

inline int steps(int depth) {
    return depth == 0 ? RECUR_MAX : depth;
}
inline int moveSteps(const SpielFigur& c) {
    if (isPawn(c) && c.virgin) return 2;
    return steps(rekursionsTiefe[c.meinTyp]);
}
inline int captureSteps(const SpielFigur& c) {
    return steps(schlagRekursionsTiefe[c.meinTyp]);
}

void clearMarks(bool** out) {
    for (int x = 0; x < MAX_X; ++x) std::memset(out[x], 0, MAX_Y * sizeof(bool));
}

// The refusals of a move name the origin the same way; there is no blank before "war".
std::ostream& refusal(int vonX, int vonY) {
    return std::cout << "Das Feld  X: " << vonX << " Y: " << vonY;
}

// Everything a board owns except its model tables, in one block, so that the search's
// many scratch boards cost one allocation each. The fields of SpielFeld point into it and
// are never re-pointed, which lets the hot paths walk the en passant pairs as one array.
struct BoardStorage {
    SpielFigur* players[MAX_SPIELER];  // must stay first: the destructor finds the block
    SpielKaestchen* columns[MAX_X];
    int** epColumns[MAX_X];
    int* epEntries[MAX_X * MAX_Y];  // column x starts at x * MAX_Y
    int epPairs[MAX_X * MAX_Y][2];  // entry [x][y] is pair x * MAX_Y + y
    SpielFigur pieces[MAX_SPIELER][ANZ_FIGUREN];
    SpielKaestchen squares[MAX_X][MAX_Y];
    Animate animator;

    // An empty board whose pointer tables are not aimed yet.
    BoardStorage() : animator(nullptr) {
        for (int x = 0; x < MAX_X; ++x)
            for (int y = 0; y < MAX_Y; ++y) squares[x][y].setXY(x, y);
        for (int i = 0; i < MAX_X * MAX_Y; ++i) {
            epPairs[i][0] = NO_PLAYER;
            epPairs[i][1] = NO_PIECE;
        }
    }
    BoardStorage(const BoardStorage&) = default;

    void aimPointers(SpielFeld* board) {
        for (int p = 0; p < MAX_SPIELER; ++p) players[p] = pieces[p];
        for (int x = 0; x < MAX_X; ++x) {
            columns[x] = squares[x];
            epColumns[x] = &epEntries[x * MAX_Y];
        }
        for (int i = 0; i < MAX_X * MAX_Y; ++i) epEntries[i] = epPairs[i];
        animator.meinFeld = board;
    }
};
static_assert(std::is_standard_layout<BoardStorage>::value && offsetof(BoardStorage, players) == 0,
              "the block is recovered from meineFiguren");
static_assert(std::is_trivially_copyable<BoardStorage>::value,
              "a new board is a plain copy of the empty one");

// Every new board starts as a byte copy of this one, which is much cheaper than building
// 32 pieces, 128 squares and 128 en passant pairs one by one.
const BoardStorage& emptyBoard() {
    static const BoardStorage empty;
    return empty;
}

inline BoardStorage* storageOf(SpielFigur** meineFiguren) {
    return reinterpret_cast<BoardStorage*>(meineFiguren);
}

}  // namespace

SpielFeld::SpielFeld() {
    modelsBlack = nullptr;
    modelsWhite = nullptr;
    BoardStorage* block = new BoardStorage(emptyBoard());
    block->aimPointers(this);
    meineFiguren = block->players;
    mySpielData = block->columns;
    enpassant = block->epColumns;
    istdran = 0;
    myAni = &block->animator;
    animations = false;
}

SpielFeld::~SpielFeld() {
    // The display lists named in the model tables belong to the model cache and stay.
    delete[] modelsWhite;
    delete[] modelsBlack;
    BoardStorage* block = storageOf(meineFiguren);
    // The pieces' cached matrices go with the pieces.
    for (int p = 0; p < MAX_SPIELER; ++p)
        for (int i = 0; i < ANZ_FIGUREN; ++i)
            if (block->pieces[p][i].pos) free(block->pieces[p][i].pos);
    delete block;
}

void SpielFeld::placeArmies() {
    for (int x = 0; x < MAX_X; ++x)
        for (int y = 0; y < MAX_Y; ++y) {
            mySpielData[x][y].setXY(x, y);
            mySpielData[x][y].unsetSpielFigur();
        }

    for (int p = 0; p < MAX_SPIELER; ++p) {
        GLuint* models = p == 0 ? modelsWhite : modelsBlack;
        for (int ax = 0; ax < 8; ++ax)
            for (int ay = 0; ay < 8; ++ay) {
                const int id = aufstellung[ay][ax][0];
                const int typ = aufstellung[ay][ax][1];
                if (id == NO_PIECE) continue;
                SpielFigur& f = placePiece(p, id, typ, 8 * p + ax, ay, true);
                f.setModel(models != nullptr ? &models[typ] : nullptr);
            }
    }
}

SpielFigur& SpielFeld::placePiece(int player, int id, int typ, int x, int y, bool virgin) {
    SpielFigur& f = meineFiguren[player][id];
    f.setTyp(typ);
    f.setSpieler(player);
    f.setID(id);
    f.setPos(x, y);
    f.fposX = static_cast<float>(x);
    f.fposY = static_cast<float>(y);
    f.fposH = 0;
    f.setGeschlagen(false);
    f.virgin = virgin;
    mySpielData[x][y].setSpielFigur(&f);
    return f;
}

// --- Marking -------------------------------------------------------------------------

bool SpielFeld::enPassantOpen(int x, int y) const {
    const int owner = enpassant[x][y][0];
    return owner != istdran && owner != NO_PLAYER;
}

// The marking operations and richtung all walk here, so the rules of reaching a square
// stand once. The rule is a template argument: each walk compiles to its own tight loop.
template <SpielFeld::Walk rule, class Reach>
void SpielFeld::walk(int X, int Y, const SpielFigur& c, Reach reach) const {
    const bool moving = rule == Walk::Moves;
    const StepList& dirs = moving ? kDirections.moves[c.meinTyp] : kDirections.captures[c.meinTyp];
    const int n = moving ? moveSteps(c) : captureSteps(c);
    for (int d = 0; d < dirs.count; ++d) {
        const Step& st = dirs.steps[d];
        for (int s = 1; s <= n; ++s) {
            const int x = wrapX(X + s * st.dx);
            const int y = wrapY(Y + s * st.dy);
            const SpielKaestchen& sq = mySpielData[x][y];
            // An occupied square ends the direction; only a capture takes it.
            if (!sq.leer) {
                if (rule == Walk::Captures && sq.belegtmit->meinSpieler != c.meinSpieler)
                    reach(x, y, st.dx, st.dy);
                break;
            }
            // A free square: every move takes it, a capture only along a move direction
            // too, en passant only where the last move's double step skipped it.
            bool takes = true;
            if (rule == Walk::Captures) takes = st.alsoMove;
            if (rule == Walk::EnPassant) takes = enPassantOpen(x, y);
            if (takes) reach(x, y, st.dx, st.dy);
        }
    }
}

template <SpielFeld::Walk rule>
void SpielFeld::mark(bool** out, int X, int Y, const SpielFigur& c) const {
    walk<rule>(X, Y, c, [out](int x, int y, int, int) { out[x][y] = true; });
}

// The union of the three markings. For every type but the pawns the capture directions
// and step counts equal the move ones, so the capture walk already marks each free square
// that the move walk and the en passant walk could mark; only pawns need all three.
void SpielFeld::markAll(bool** out, int X, int Y, const SpielFigur& c) const {
    if (isPawn(c)) {
        mark<Walk::Moves>(out, X, Y, c);
        mark<Walk::Captures>(out, X, Y, c);
        mark<Walk::EnPassant>(out, X, Y, c);
    } else {
        mark<Walk::Captures>(out, X, Y, c);
    }
}

void SpielFeld::checkBewegung(bool** allowedfields, int X, int Y) {
    clearMarks(allowedfields);
    mark<Walk::Moves>(allowedfields, X, Y, *mySpielData[X][Y].belegtmit);
}

void SpielFeld::checkSchlagBewegung(bool** allowedfields, int X, int Y) {
    clearMarks(allowedfields);
    mark<Walk::Captures>(allowedfields, X, Y, *mySpielData[X][Y].belegtmit);
}

void SpielFeld::checkEnPassantSchlagBewegung(bool** allowedfields, int X, int Y) {
    clearMarks(allowedfields);
    mark<Walk::EnPassant>(allowedfields, X, Y, *mySpielData[X][Y].belegtmit);
}

void SpielFeld::checkAlles(bool** gesamt, int X, int Y) {
    clearMarks(gesamt);
    const SpielKaestchen& sq = mySpielData[X][Y];
    if (sq.leer) return;
    const SpielFigur& c = *sq.belegtmit;
    if (c.meinSpieler != istdran || c.geschlagen) return;
    markAll(gesamt, X, Y, c);
}

void SpielFeld::checkBedrohung(bool** gesamt, int X, int Y) {
    clearMarks(gesamt);
    const SpielKaestchen& sq = mySpielData[X][Y];
    if (sq.leer) return;
    const SpielFigur& c = *sq.belegtmit;
    std::cout << "\n Es wurde zum Testen eine Figur mit dem Typ : " << c.getTyp()
              << " an Position X: " << X << " Y: " << Y << " ausgew\xe4hlt\n";
    markAll(gesamt, X, Y, c);
    std::cout << true;
}

void SpielFeld::checkBedrohung(bool** gesamt, int X, int Y, int typ) {
    // An empty square has no type to report; it then marks nothing, like the short form.
    const SpielKaestchen& sq = mySpielData[X][Y];
    if (!sq.leer) std::cout << sq.belegtmit->getTyp() << ' ' << typ;
    checkBedrohung(gesamt, X, Y);
}

// The three walks of the marking, in the same order. A target on this board can lie along
// several directions (a rook reaches a square of its row both ways round); the last walk
// to reach it wins, which is what the animator has always shown. No walk reaches a square
// twice along one direction: it would first come back to the mover's own square and stop.
void SpielFeld::richtung(int* richtung, int vonX, int vonY, int nachX, int nachY) {
    richtung[0] = 0;
    richtung[1] = 0;
    const SpielKaestchen& from = mySpielData[vonX][vonY];
    if (from.leer) return;
    const SpielFigur& c = *from.belegtmit;

    auto record = [&](int x, int y, int dx, int dy) {
        if (x != nachX || y != nachY) return;
        richtung[0] = dx;
        richtung[1] = dy;
    };
    walk<Walk::Moves>(vonX, vonY, c, record);
    walk<Walk::Captures>(vonX, vonY, c, record);
    walk<Walk::EnPassant>(vonX, vonY, c, record);
}

// --- Moving --------------------------------------------------------------------------

int SpielFeld::bewegen(int vonX, int vonY, int nachX, int nachY) {
    return bewegen(vonX, vonY, nachX, nachY, false);
}

int SpielFeld::bewegen(int vonX, int vonY, int nachX, int nachY, bool isAI) {
    expireEnPassant();
    if (refuses(vonX, vonY, nachX, nachY, isAI)) return istdran;

    SpielKaestchen& from = mySpielData[vonX][vonY];
    SpielKaestchen& to = mySpielData[nachX][nachY];
    SpielFigur* mover = from.belegtmit;
    noteDoubleStep(*mover, vonX, vonY, nachX);
    // The animator asks the move rules for the direction, so it starts while the mover is
    // still on its origin and before the turn passes.
    if (!isAI) myAni->neueBewegung(nachX, nachY, mover);
    istdran = 1 - istdran;

    // A captured king ends the game at once: the mover stays where it was and the king
    // stays on its square.
    if (takeVictim(to)) {
        myAni->finishMove();
        return -1 - to.belegtmit->meinSpieler;
    }
    if (isPawn(*mover)) takeEnPassant(nachX, nachY);
    mover->virgin = false;
    mover->setPos(nachX, nachY);
    from.unsetSpielFigur();
    to.setSpielFigur(mover);

    if (!isAI) printMove(vonX, vonY, nachX, nachY);
    if (!animations) myAni->finishMove();
    return istdran;
}

// The steps of bewegen are inline: the search and perft play every move through it, and
// as calls they cost about one percent more instructions per move played.

// The mover's own marks from its previous move expire now: the opponent had its one
// chance to take en passant. This happens even when the move is then refused.
// Written without branches so that the 128 entries are compared and reset in bulk.
inline void SpielFeld::expireEnPassant() {
    int(*pairs)[2] = storageOf(meineFiguren)->epPairs;
    const int player = istdran;
    for (int i = 0; i < MAX_X * MAX_Y; ++i) {
        const bool expired = pairs[i][0] == player;
        pairs[i][0] = expired ? NO_PLAYER : pairs[i][0];
        pairs[i][1] = expired ? NO_PIECE : pairs[i][1];
    }
}

// Prints why, and returns true, when the move cannot be made: the origin is empty, holds
// a piece of the player not to move, or (checked unless isAI) cannot reach the target.
inline bool SpielFeld::refuses(int vonX, int vonY, int nachX, int nachY, bool isAI) {
    const SpielKaestchen& from = mySpielData[vonX][vonY];
    if (from.leer) {
        refusal(vonX, vonY) << "war leer, ich kann nichts bewegen" << std::endl;
        return true;
    }
    if (from.belegtmit->meinSpieler != istdran) {
        refusal(vonX, vonY) << "war nicht leer, der Spieler ist jedoch nicht an der Reihe"
                            << std::endl;
        return true;
    }
    if (isAI || isLegal(vonX, vonY, nachX, nachY)) return false;
    refusal(vonX, vonY) << "war nicht leer, der Spieler darf jedoch nicht nach x: " << nachX
                        << " y: " << nachY << std::endl;
    return true;
}

inline bool SpielFeld::isLegal(int vonX, int vonY, int nachX, int nachY) {
    bool cells[MAX_X][MAX_Y];
    bool* rows[MAX_X];
    for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];
    checkAlles(rows, vonX, vonY);
    return cells[nachX][nachY];
}

// Unmoved pawns stand on columns 2, 5, 10 and 13, so a double step never crosses the
// wrap and the skipped square is the plain average.
inline void SpielFeld::noteDoubleStep(const SpielFigur& mover, int vonX, int vonY, int nachX) {
    if (!isPawn(mover) || !mover.virgin || std::abs(vonX - nachX) <= 1) return;
    int* entry = enpassant[(vonX + nachX) / 2][vonY];
    entry[0] = istdran;
    entry[1] = mover.meinID;
}

// Marks the piece on the target square captured, if there is one; true when it is a king.
inline bool SpielFeld::takeVictim(SpielKaestchen& to) {
    if (to.leer) return false;
    to.belegtmit->geschlagen = true;
    return to.belegtmit->meinTyp == TYP_KOENIG;
}

// A pawn that lands on a square skipped by the opponent's double step just before takes
// the pawn that skipped it.
inline void SpielFeld::takeEnPassant(int nachX, int nachY) {
    const int* entry = enpassant[nachX][nachY];
    if (entry[0] == NO_PLAYER) return;
    SpielFigur& passed = meineFiguren[entry[0]][entry[1]];
    passed.geschlagen = true;
    mySpielData[passed.posX][passed.posY].unsetSpielFigur();
}

// Rows before columns, with the colour that has just moved (the turn has passed already).
void SpielFeld::printMove(int vonX, int vonY, int nachX, int nachY) const {
    printf("%s: %d %d - %d %d\n", istdran == 1 ? "White" : "Black", vonY, vonX, nachY, nachX);
    fflush(stdout);
}

// --- Copies, animation, printing -----------------------------------------------------

void SpielFeld::kopieren(SpielFeld* dolly) {
    dolly->istdran = istdran;
    for (int p = 0; p < MAX_SPIELER; ++p) {
        for (int i = 0; i < ANZ_FIGUREN; ++i) {
            const SpielFigur& src = meineFiguren[p][i];
            SpielFigur& dst = dolly->meineFiguren[p][i];
            dst.meinTyp = src.meinTyp;
            dst.meinSpieler = src.meinSpieler;
            dst.posX = src.posX;
            dst.posY = src.posY;
            dst.geschlagen = src.geschlagen;
            dst.virgin = src.virgin;
            dst.meinID = src.meinID;
            if (!src.geschlagen) dolly->mySpielData[src.posX][src.posY].setSpielFigur(&dst);
        }
    }
    std::memcpy(storageOf(dolly->meineFiguren)->epPairs, storageOf(meineFiguren)->epPairs,
                sizeof(BoardStorage::epPairs));
}

void SpielFeld::tick(float tikie) {
    myAni->anitick(tikie);
}

void SpielFeld::showAnimations(bool a) {
    animations = a;
    if (!a) myAni->finishMove();
}

void SpielFeld::printfield() {
    printf("\n__0__1__2__3__4__5__6__7__8__9_10_11_12_13_14_15_\n");
    for (int y = 0; y < MAX_Y; ++y) {
        printf("\n_________________________________________________\n");
        printf("%d", y);
        for (int x = 0; x < MAX_X; ++x) {
            const SpielKaestchen& sq = mySpielData[x][y];
            if (sq.leer)
                printf("  |");
            else
                printf("%d%d|", sq.belegtmit->getSpieler(), sq.belegtmit->getTyp());
        }
    }
}
