// Perft: counts the move sequences of a given length from a position, generating moves
// with the same board walk as the search (SpielFeld::forEachLegalMove) and playing each on
// a fresh copy of the board. Any change to the move rules shows in these numbers.
#pragma once

#include <cstdint>

class SpielFeld;

struct PerftCounts {
    std::uint64_t leaves = 0;        // move sequences of the full length
    std::uint64_t moves = 0;         // moves played at every ply, one board copy each
    std::uint64_t kingCaptures = 0;  // moves that captured a king; their lines end there
};

// A line ends when a king is captured, so it only counts as a leaf when that capture is
// its last move.
PerftCounts perftCount(SpielFeld* board, int depth);
std::uint64_t perft(SpielFeld* board, int depth);

// Places both armies as a new game does, but without loading models, so positions can be
// counted without a window. `board` must be freshly constructed.
void perftStartingPosition(SpielFeld* board);
