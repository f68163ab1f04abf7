// Positions for the search's tests and benchmark, built without a window, and a plain
// recursive minimax over the board's own moves to check the search's answers against.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "SpielFeld.h"
#include "perft.h"

namespace aitest {

// Movement types, as the board's tables number them.
constexpr int BAUER_L = 0;  // pawn towards lower columns
constexpr int BAUER_R = 1;  // pawn towards higher columns
constexpr int SPRINGER_T = 2;
constexpr int TURM_T = 3;
constexpr int LAEUFER_T = 4;
constexpr int DAME_T = 5;
constexpr int KOENIG_T = 6;

struct Move {
    int vonX, vonY, nachX, nachY;
    bool operator==(const Move& o) const {
        return vonX == o.vonX && vonY == o.vonY && nachX == o.nachX && nachY == o.nachY;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Move& m) {
    return os << "(" << m.vonX << "," << m.vonY << ")-(" << m.nachX << "," << m.nachY << ")";
}

struct Placed {
    int player, id, typ, x, y;
};

// A board holding only the listed pieces (every other piece counts as captured), with
// `toMove` to move. The pieces count as moved, so pawns take single steps.
inline SpielFeld* boardWith(std::initializer_list<Placed> pieces, int toMove) {
    SpielFeld* board = new SpielFeld();
    for (const Placed& p : pieces) {
        SpielFigur& f = board->getMeineFiguren()[p.player][p.id];
        f.setTyp(p.typ);
        f.setSpieler(p.player);
        f.setID(p.id);
        f.setPos(p.x, p.y);
        f.fposX = static_cast<float>(p.x);
        f.fposY = static_cast<float>(p.y);
        f.setGeschlagen(false);
        f.virgin = false;
        board->mySpielData[p.x][p.y].setSpielFigur(&f);
    }
    board->istdran = toMove;
    return board;
}

// Black to move, and Black cannot move at all although both kings stand: its king at
// (8, 4) is ringed by its eight pawns, each blocked by a neighbour of its own and with
// nothing to capture. White's king stands far away at (0, 0).
inline SpielFeld* blockedBlack(int toMove = 1) {
    return boardWith({{0, KOENIG, KOENIG_T, 0, 0},
                      {1, KOENIG, KOENIG_T, 8, 4},
                      {1, BAUER1, BAUER_R, 7, 3},
                      {1, BAUER2, BAUER_R, 7, 4},
                      {1, BAUER3, BAUER_R, 7, 5},
                      {1, BAUER4, BAUER_L, 9, 3},
                      {1, BAUER5, BAUER_L, 9, 4},
                      {1, BAUER6, BAUER_L, 9, 5},
                      {1, BAUER7, BAUER_R, 8, 3},
                      {1, BAUER8, BAUER_L, 8, 5}},
                     toMove);
}

inline SpielFeld* opening() {
    SpielFeld* board = new SpielFeld();
    perftStartingPosition(board);
    return board;
}

// The moves the board marks for the side to move, in the order the search generates them.
inline std::vector<Move> markedMoves(SpielFeld* board) {
    bool cells[MAX_X][MAX_Y];
    bool* rows[MAX_X];
    for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];
    std::vector<Move> moves;
    SpielFigur* own = board->getMeineFiguren()[board->istdran];
    for (int id = 0; id < ANZ_FIGUREN; ++id) {
        if (own[id].getGeschlagen()) continue;
        const int x = own[id].getPosX(), y = own[id].getPosY();
        board->checkAlles(rows, x, y);
        for (int k = 0; k < MAX_X; ++k)
            for (int j = 0; j < MAX_Y; ++j)
                if (cells[k][j]) moves.push_back({x, y, k, j});
    }
    return moves;
}

inline bool isMarked(SpielFeld* board, const Move& m) {
    for (const Move& c : markedMoves(board))
        if (c == m) return true;
    return false;
}

// Plays m on a new copy of board (the caller owns the copy).
inline SpielFeld* after(SpielFeld* board, const Move& m) {
    SpielFeld* next = new SpielFeld();
    board->kopieren(next);
    next->bewegen(m.vonX, m.vonY, m.nachX, m.nachY, true);
    return next;
}

// Material balance for `player`, counted independently of the search node.
inline int material(SpielFeld* board, int player) {
    int sum = 0;
    for (int id = 0; id < ANZ_FIGUREN; ++id) {
        const int w = static_cast<int>(bewertung[id]);
        if (!board->getMeineFiguren()[player][id].getGeschlagen()) sum += w;
        if (!board->getMeineFiguren()[1 - player][id].getGeschlagen()) sum -= w;
    }
    return sum;
}

// Full-width minimax without cut-offs: a line ends at depth 0, at a captured king, or
// where the side to move has no move (the position's material then counts).
inline int minimax(SpielFeld* board, int depth, bool maximizing, int player) {
    const int t = material(board, player);
    if (depth == 0 || std::abs(t) > 999856) return t;
    const std::vector<Move> moves = markedMoves(board);
    if (moves.empty()) return t;
    int best = maximizing ? INT_MIN : INT_MAX;
    for (const Move& m : moves) {
        SpielFeld* next = after(board, m);
        const int v = minimax(next, depth - 1, !maximizing, player);
        delete next;
        best = maximizing ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// Games of the computer player against itself, from the starting position, White first;
// the longer ones have traded material.
struct Line {
    const char* name;
    std::vector<Move> moves;
};

inline const std::vector<Line>& middleGames() {
    static const std::vector<Line> lines = {
        {"middle-8",
         {{5, 5, 7, 5},
          {13, 3, 14, 3},
          {5, 4, 7, 4},
          {12, 2, 10, 1},
          {4, 3, 10, 1},
          {11, 3, 2, 4},
          {3, 3, 2, 4},
          {13, 2, 14, 2}}},
        {"middle-12",
         {{4, 5, 4, 6},
          {13, 5, 15, 5},
          {4, 4, 4, 5},
          {15, 5, 0, 5},
          {4, 6, 5, 6},
          {12, 2, 14, 3},
          {5, 5, 7, 5},
          {12, 5, 12, 7},
          {4, 2, 6, 3},
          {0, 5, 1, 5},
          {2, 4, 1, 5},
          {13, 4, 15, 4}}},
        {"middle-16",
         {{5, 5, 7, 5},
          {10, 5, 9, 5},
          {7, 5, 8, 5},
          {13, 5, 15, 5},
          {5, 4, 7, 4},
          {12, 2, 10, 1},
          {4, 3, 10, 1},
          {11, 4, 5, 2},
          {3, 4, 5, 2},
          {12, 3, 5, 2},
          {10, 1, 11, 2},
          {5, 2, 0, 5},
          {11, 2, 0, 5},
          {13, 4, 15, 4},
          {0, 5, 15, 4},
          {12, 4, 13, 5}}},
        {"middle-20",
         {{5, 3, 7, 3},  {13, 5, 15, 5}, {4, 2, 5, 0},   {11, 2, 11, 6}, {5, 0, 6, 2},
          {15, 5, 0, 5}, {4, 5, 4, 0},   {10, 2, 8, 2},  {7, 3, 8, 2},   {11, 6, 13, 6},
          {3, 4, 4, 5},  {12, 5, 13, 5}, {4, 5, 8, 1},   {0, 5, 1, 5},   {2, 4, 1, 5},
          {12, 3, 7, 6}, {3, 2, 4, 2},   {13, 5, 15, 5}, {8, 2, 9, 2},   {15, 5, 15, 7}}},
        {"middle-24",
         {{3, 5, 4, 7},   {10, 5, 9, 5},  {3, 2, 3, 1},   {13, 3, 14, 3}, {3, 1, 0, 1},
          {13, 5, 15, 5}, {5, 5, 7, 5},   {15, 5, 0, 5},  {7, 5, 8, 5},   {0, 5, 1, 5},
          {2, 4, 1, 5},   {14, 3, 15, 3}, {1, 5, 0, 5},   {12, 5, 12, 7}, {3, 3, 12, 2},
          {12, 7, 12, 2}, {0, 1, 15, 1},  {12, 4, 13, 5}, {5, 4, 7, 4},   {11, 4, 5, 2},
          {4, 3, 11, 2},  {12, 2, 11, 2}, {3, 4, 5, 2},   {12, 3, 5, 2}}},
        // The largest search of sixty games at level 3 (search_selfplay_bench, game 32, its
        // 37th move): half a million nodes, and once 61 MiB of boards held at one time.
        {"middle-36",
         {{4, 2, 2, 1},   {10, 4, 9, 4},  {4, 5, 4, 7},   {10, 2, 9, 2},  {2, 1, 4, 2},
          {13, 4, 15, 4}, {5, 4, 7, 4},   {11, 3, 4, 2},  {4, 7, 4, 2},   {13, 5, 15, 5},
          {2, 2, 1, 2},   {12, 5, 13, 5}, {3, 3, 13, 5},  {12, 4, 13, 5}, {5, 5, 7, 5},
          {12, 3, 11, 3}, {4, 4, 5, 4},   {11, 4, 12, 5}, {5, 4, 6, 5},   {12, 5, 9, 0},
          {6, 5, 6, 4},   {11, 3, 9, 1},  {5, 3, 7, 3},   {9, 1, 6, 6},   {6, 4, 5, 3},
          {6, 6, 7, 5},   {5, 3, 6, 2},   {7, 5, 12, 0},  {4, 2, 4, 0},   {12, 0, 10, 6},
          {6, 2, 6, 1},   {11, 2, 11, 1}, {6, 1, 7, 0},   {11, 1, 7, 1},  {7, 0, 6, 7},
          {10, 6, 11, 7}}},
    };
    return lines;
}

// Plays a line from the starting position onto a new board (the caller owns it). Every
// move must be one the board marks and none may capture a king; otherwise null, so a
// change to the rules cannot silently turn the positions into different ones.
inline SpielFeld* play(const Line& line) {
    SpielFeld* board = opening();
    for (const Move& m : line.moves) {
        if (!isMarked(board, m) || board->bewegen(m.vonX, m.vonY, m.nachX, m.nachY, true) < 0) {
            delete board;
            return nullptr;
        }
    }
    return board;
}

}  // namespace aitest
