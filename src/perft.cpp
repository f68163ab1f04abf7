// Perft: move-sequence counts generated and played the way the search does.
#include "perft.h"

#include "SpielFeld.h"

namespace {

void count(SpielFeld* board, int depth, PerftCounts& out) {
    bool cells[MAX_X][MAX_Y];
    bool* rows[MAX_X];
    for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];

    SpielFigur* own = board->getMeineFiguren()[board->istdran];
    for (int id = 0; id < ANZ_FIGUREN; ++id) {
        const SpielFigur& piece = own[id];
        if (piece.getGeschlagen()) continue;
        const int x = piece.getPosX();
        const int y = piece.getPosY();
        board->checkAlles(rows, x, y);
        for (int k = 0; k < MAX_X; ++k)
            for (int j = 0; j < MAX_Y; ++j) {
                if (!cells[k][j]) continue;
                SpielFeld next;
                board->kopieren(&next);
                const int result = next.bewegen(x, y, k, j, true);
                ++out.moves;
                if (result < 0) {
                    ++out.kingCaptures;
                    if (depth == 1) ++out.leaves;
                } else if (depth == 1) {
                    ++out.leaves;
                } else {
                    count(&next, depth - 1, out);
                }
            }
    }
}

}  // namespace

PerftCounts perftCount(SpielFeld* board, int depth) {
    PerftCounts out;
    if (depth <= 0) {
        out.leaves = 1;
        return out;
    }
    count(board, depth, out);
    return out;
}

std::uint64_t perft(SpielFeld* board, int depth) {
    return perftCount(board, depth).leaves;
}

void perftStartingPosition(SpielFeld* board) {
    board->istdran = 0;
    SpielFigur** figuren = board->getMeineFiguren();
    for (int p = 0; p < MAX_SPIELER; ++p)
        for (int ax = 0; ax < 8; ++ax)
            for (int ay = 0; ay < 8; ++ay) {
                const int id = aufstellung[ay][ax][0];
                if (id == ANZ_FIGUREN) continue;
                SpielFigur& f = figuren[p][id];
                const int x = 8 * p + ax;
                f.setTyp(aufstellung[ay][ax][1]);
                f.setSpieler(p);
                f.setID(id);
                f.setPos(x, ay);
                f.fposX = static_cast<float>(x);
                f.fposY = static_cast<float>(ay);
                f.fposH = 0;
                f.setGeschlagen(false);
                f.virgin = true;
                board->mySpielData[x][ay].setSpielFigur(&f);
            }
}
