// Perft: move-sequence counts generated and played the way the search does.
#include "perft.h"

#include "SpielFeld.h"

namespace {

// Recurses depth first and adds into out, which all plies share. Needs depth of at least 1, since
// only depth 1 stops the descent.
void count(SpielFeld* board, int depth, PerftCounts& out) {
    board->forEachLegalMove([board, depth, &out](int x, int y, int k, int j) {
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
    });
}

}  // namespace

PerftCounts perftCount(SpielFeld* board, int depth) {
    PerftCounts out;
    // The empty sequence is one leaf with no moves played; returning here also keeps count from
    // descending below depth 1.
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

// Sets nothing but istdran and the armies; all other state stays as the constructor left it.
void perftStartingPosition(SpielFeld* board) {
    board->istdran = 0;
    board->placeArmies();
}
