// Perft counts from the starting position, cross-checked with a plain move generator
// written here from the rules alone, and random games played on both side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SpielFeld.h"
#include "perft.h"

namespace {

// --- A straightforward model of the rules --------------------------------------------
//
// A grid of piece codes, the pieces' squares, and the one square that the last move's
// double step skipped. No tables of the board are used.
namespace model {

constexpr int EMPTY = -1;
enum { PAWN_DOWN = 0, PAWN_UP = 1, KNIGHT = 2, ROOK = 3, BISHOP = 4, QUEEN = 5, KING = 6 };

struct Piece {
    int kind = 0;
    int x = 0, y = 0;
    bool alive = false;
    bool moved = false;
};

struct Position {
    Piece piece[2][16];
    int grid[16][8];
    int side = 0;
    int epX = -1, epY = -1, epPlayer = -1, epId = -1;
};

int wx(int x) {
    return ((x % 16) + 16) % 16;
}
int wy(int y) {
    return ((y % 8) + 8) % 8;
}

Position start() {
    // One army as it stands for White; Black's is the same block eight columns on.
    struct Slot {
        int id, kind, x, y;
    };
    const Slot army[16] = {
        {8, PAWN_DOWN, 2, 2},  {4, ROOK, 3, 2},   {6, KNIGHT, 4, 2}, {12, PAWN_UP, 5, 2},
        {9, PAWN_DOWN, 2, 3},  {2, BISHOP, 3, 3}, {1, QUEEN, 4, 3},  {13, PAWN_UP, 5, 3},
        {10, PAWN_DOWN, 2, 4}, {3, BISHOP, 3, 4}, {0, KING, 4, 4},   {14, PAWN_UP, 5, 4},
        {11, PAWN_DOWN, 2, 5}, {7, KNIGHT, 3, 5}, {5, ROOK, 4, 5},   {15, PAWN_UP, 5, 5},
    };
    Position p;
    for (auto& column : p.grid)
        for (int& cell : column) cell = EMPTY;
    for (int player = 0; player < 2; ++player)
        for (const Slot& s : army) {
            Piece& f = p.piece[player][s.id];
            f.kind = s.kind;
            f.x = s.x + 8 * player;
            f.y = s.y;
            f.alive = true;
            p.grid[f.x][f.y] = player * 16 + s.id;
        }
    return p;
}

int ownerAt(const Position& p, int x, int y) {
    const int code = p.grid[x][y];
    return code == EMPTY ? -1 : code / 16;
}

// Marks the targets of one piece in out[x][y].
void targets(const Position& p, int player, int id, bool (&out)[16][8]) {
    for (auto& column : out)
        for (bool& cell : column) cell = false;
    const Piece& f = p.piece[player][id];
    const int enemy = 1 - player;
    auto addIfNotOwn = [&](int x, int y) {
        x = wx(x);
        y = wy(y);
        if (ownerAt(p, x, y) != player) out[x][y] = true;
    };
    switch (f.kind) {
        case PAWN_DOWN:
        case PAWN_UP: {
            const int ahead = f.kind == PAWN_DOWN ? -1 : 1;
            const int x1 = wx(f.x + ahead);
            if (p.grid[x1][f.y] == EMPTY) {
                out[x1][f.y] = true;
                const int x2 = wx(f.x + 2 * ahead);
                if (!f.moved && p.grid[x2][f.y] == EMPTY) out[x2][f.y] = true;
            }
            for (int side : {-1, 1}) {
                const int y = wy(f.y + side);
                if (ownerAt(p, x1, y) == enemy) out[x1][y] = true;
                if (p.grid[x1][y] == EMPTY && x1 == p.epX && y == p.epY && p.epPlayer == enemy)
                    out[x1][y] = true;
            }
            break;
        }
        case KNIGHT:
            for (auto [dx, dy] :
                 {std::pair{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}})
                addIfNotOwn(f.x + dx, f.y + dy);
            break;
        case KING:
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) addIfNotOwn(f.x + dx, f.y + dy);
            break;
        default: {
            std::vector<std::pair<int, int>> dirs;
            if (f.kind != BISHOP) dirs.insert(dirs.end(), {{1, 0}, {-1, 0}, {0, 1}, {0, -1}});
            if (f.kind != ROOK) dirs.insert(dirs.end(), {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
            for (auto [dx, dy] : dirs) {
                // The path ends at the first piece at the latest, which may be the slider
                // itself after a full turn around the torus.
                for (int s = 1;; ++s) {
                    const int x = wx(f.x + s * dx), y = wy(f.y + s * dy);
                    if (p.grid[x][y] == EMPTY) {
                        out[x][y] = true;
                        continue;
                    }
                    if (ownerAt(p, x, y) == enemy) out[x][y] = true;
                    break;
                }
            }
        }
    }
}

struct Move {
    int fx, fy, tx, ty;
    bool operator==(const Move& o) const {
        return fx == o.fx && fy == o.fy && tx == o.tx && ty == o.ty;
    }
};

std::vector<Move> moves(const Position& p) {
    std::vector<Move> out;
    for (int id = 0; id < 16; ++id) {
        const Piece& f = p.piece[p.side][id];
        if (!f.alive) continue;
        bool marked[16][8];
        targets(p, p.side, id, marked);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 8; ++y)
                if (marked[x][y]) out.push_back({f.x, f.y, x, y});
    }
    return out;
}

// Plays a move; returns the side now to move, or -1 - owner of a captured king.
int play(Position& p, const Move& m) {
    const int code = p.grid[m.fx][m.fy];
    const int player = code / 16;
    Piece& f = p.piece[player][code % 16];
    const bool pawn = f.kind == PAWN_DOWN || f.kind == PAWN_UP;
    p.side = 1 - player;

    const int victim = p.grid[m.tx][m.ty];
    if (victim != EMPTY) {
        Piece& v = p.piece[victim / 16][victim % 16];
        v.alive = false;
        if (v.kind == KING) return -1 - victim / 16;
    }
    if (pawn && m.tx == p.epX && m.ty == p.epY && p.epPlayer == 1 - player) {
        Piece& passed = p.piece[p.epPlayer][p.epId];
        passed.alive = false;
        p.grid[passed.x][passed.y] = EMPTY;
    }
    p.epX = p.epY = p.epPlayer = p.epId = -1;
    if (pawn && !f.moved && m.tx != wx(m.fx + (f.kind == PAWN_DOWN ? -1 : 1))) {
        p.epX = wx(m.fx + (f.kind == PAWN_DOWN ? -1 : 1));
        p.epY = m.fy;
        p.epPlayer = player;
        p.epId = code % 16;
    }
    p.grid[m.fx][m.fy] = EMPTY;
    p.grid[m.tx][m.ty] = code;
    f.x = m.tx;
    f.y = m.ty;
    f.moved = true;
    return p.side;
}

void perft(const Position& p, int depth, std::uint64_t& leaves, std::uint64_t& kings) {
    for (const Move& m : moves(p)) {
        Position next = p;
        const int r = play(next, m);
        if (r < 0) ++kings;
        if (depth == 1)
            ++leaves;
        else if (r >= 0)
            perft(next, depth - 1, leaves, kings);
    }
}

}  // namespace model

// --- The board's side ----------------------------------------------------------------

std::vector<model::Move> boardMoves(SpielFeld& b) {
    bool cells[MAX_X][MAX_Y];
    bool* rows[MAX_X];
    for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];
    std::vector<model::Move> out;
    for (int id = 0; id < ANZ_FIGUREN; ++id) {
        const SpielFigur& f = b.getMeineFiguren()[b.istdran][id];
        if (f.getGeschlagen()) continue;
        b.checkAlles(rows, f.getPosX(), f.getPosY());
        for (int k = 0; k < MAX_X; ++k)
            for (int j = 0; j < MAX_Y; ++j)
                if (cells[k][j]) out.push_back({f.getPosX(), f.getPosY(), k, j});
    }
    return out;
}

std::string describe(const std::vector<model::Move>& ms) {
    std::string s;
    for (const model::Move& m : ms)
        s += "(" + std::to_string(m.fx) + "," + std::to_string(m.fy) + ")->(" +
             std::to_string(m.tx) + "," + std::to_string(m.ty) + ") ";
    return s;
}

// --- Tests ---------------------------------------------------------------------------

// Under the sanitizers the rules run many times slower, and the count of depth 4 (2.3
// million lines, on the board and on the model) took most of their test time. Depth 3 and
// the random games below still fail there when a rule is broken: en passant, the wrap,
// a king capture.
#if defined(__SANITIZE_ADDRESS__)
constexpr int DEEPEST = 3;
#else
constexpr int DEEPEST = 4;
#endif

TEST(Perft, KnownValuesFromTheStartingPosition) {
    struct Case {
        int depth;
        std::uint64_t leaves;
        std::uint64_t kingCaptures;
    };
    // White's bishop on (3, 3) reaches Black's king on (12, 4) over nine diagonal squares
    // once White's pawn on (2, 2) and Black's pawn on (13, 5) have moved: the first king
    // captures come at the third ply.
    const Case cases[] = {{1, 34, 0}, {2, 1156, 0}, {3, 51455, 4}, {4, 2286846, 286}};

    // The placing part of the set-up, which needs no window; the board's tests show that it
    // is the position a new game starts from.
    SpielFeld board;
    perftStartingPosition(&board);
    const model::Position start = model::start();

    for (const Case& c : cases) {
        if (c.depth > DEEPEST) continue;
        const PerftCounts counted = perftCount(&board, c.depth);
        std::uint64_t leaves = 0, kings = 0;
        model::perft(start, c.depth, leaves, kings);
        EXPECT_EQ(leaves, c.leaves) << "model, depth " << c.depth;
        EXPECT_EQ(kings, c.kingCaptures) << "model, depth " << c.depth;
        EXPECT_EQ(counted.leaves, c.leaves) << "board, depth " << c.depth;
        EXPECT_EQ(counted.kingCaptures, c.kingCaptures) << "board, depth " << c.depth;
        EXPECT_EQ(perft(&board, c.depth), c.leaves);
    }
    // Counting leaves the position as it was.
    EXPECT_EQ(board.istdran, 0);
    EXPECT_EQ(perft(&board, 1), 34u);
}

TEST(Perft, DepthZeroIsTheEmptySequence) {
    SpielFeld board;
    perftStartingPosition(&board);
    EXPECT_EQ(perft(&board, 0), 1u);
}

// Random games on the board and on the model side by side: after every move both must
// offer the same moves in the same order and agree on every piece. Every few moves the
// game continues on a fresh copy, as the search does.
TEST(Perft, RandomGamesAgreeWithThePlainModel) {
    int enPassantCaptures = 0, kingCaptures = 0, copies = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        auto board = std::make_unique<SpielFeld>();
        perftStartingPosition(board.get());
        model::Position pos = model::start();

        for (int ply = 0; ply < 300; ++ply) {
            const std::vector<model::Move> expected = model::moves(pos);
            const std::vector<model::Move> actual = boardMoves(*board);
            ASSERT_EQ(actual, expected)
                << "seed " << seed << " ply " << ply << "\nboard: " << describe(actual)
                << "\nmodel: " << describe(expected);
            if (actual.empty()) break;

            // Every target has a direction that leads there.
            for (const model::Move& m : actual) {
                int d[2];
                board->richtung(d, m.fx, m.fy, m.tx, m.ty);
                ASSERT_TRUE(d[0] || d[1]) << "seed " << seed << " ply " << ply;
                bool reached = false;
                for (int s = 1; s <= RECUR_MAX && !reached; ++s)
                    reached =
                        model::wx(m.fx + s * d[0]) == m.tx && model::wy(m.fy + s * d[1]) == m.ty;
                ASSERT_TRUE(reached) << "seed " << seed << " ply " << ply;
            }

            // Prefer an en passant capture when there is one, so that the rare rule is
            // exercised; otherwise any move.
            std::vector<model::Move> passing;
            for (const model::Move& m : actual) {
                const model::Piece& f = pos.piece[pos.side][pos.grid[m.fx][m.fy] % 16];
                if ((f.kind == model::PAWN_DOWN || f.kind == model::PAWN_UP) && m.tx == pos.epX &&
                    m.ty == pos.epY)
                    passing.push_back(m);
            }
            const model::Move m = !passing.empty() && rng() % 2 ? passing[rng() % passing.size()]
                                                                : actual[rng() % actual.size()];
            if (!passing.empty() && std::find(passing.begin(), passing.end(), m) != passing.end())
                ++enPassantCaptures;

            const bool checked = ply % 3 == 0;
            testing::internal::CaptureStdout();
            const int result = board->bewegen(m.fx, m.fy, m.tx, m.ty, !checked);
            const std::string out = testing::internal::GetCapturedStdout();
            const int modelResult = model::play(pos, m);
            ASSERT_EQ(result, modelResult) << "seed " << seed << " ply " << ply;
            if (result >= 0 && checked) {
                const std::string line = std::string(result == 1 ? "White" : "Black") + ": " +
                                         std::to_string(m.fy) + " " + std::to_string(m.fx) + " - " +
                                         std::to_string(m.ty) + " " + std::to_string(m.tx) + "\n";
                EXPECT_EQ(out, line);
            } else {
                EXPECT_EQ(out, "");
            }

            for (int p = 0; p < MAX_SPIELER; ++p)
                for (int i = 0; i < ANZ_FIGUREN; ++i) {
                    const SpielFigur& f = board->getMeineFiguren()[p][i];
                    const model::Piece& g = pos.piece[p][i];
                    ASSERT_EQ(!f.getGeschlagen(), g.alive) << "seed " << seed << " ply " << ply;
                    if (!g.alive) continue;
                    ASSERT_EQ(f.getPosX(), g.x);
                    ASSERT_EQ(f.getPosY(), g.y);
                    ASSERT_EQ(board->mySpielData[g.x][g.y].getSpielFigur(), &f);
                }
            if (result < 0) {
                ++kingCaptures;
                break;
            }
            if (ply % 5 == 4) {
                auto copy = std::make_unique<SpielFeld>();
                board->kopieren(copy.get());
                board = std::move(copy);
                ++copies;
            }
        }
    }
    // The games must have reached the rules under test.
    EXPECT_GT(enPassantCaptures, 0);
    EXPECT_GT(kingCaptures, 0);
    EXPECT_GT(copies, 0);
}

}  // namespace
