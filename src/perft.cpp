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
    board->placeArmies();
}
