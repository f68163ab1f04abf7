// Google Benchmark of perft from the starting position and of the three board operations
// the search calls for every node.
#include <benchmark/benchmark.h>

#include "SpielFeld.h"
#include "perft.h"

namespace {

void BM_Perft(benchmark::State& state) {
    SpielFeld start;
    perftStartingPosition(&start);
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t moves = 0;
    for (auto _ : state) {
        const PerftCounts c = perftCount(&start, depth);
        benchmark::DoNotOptimize(c.leaves);
        moves += c.moves;
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Perft)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// One search node: a fresh board, a copy of the position and one move in computer mode.
void BM_CopyAndMove(benchmark::State& state) {
    SpielFeld start;
    perftStartingPosition(&start);
    for (auto _ : state) {
        SpielFeld next;
        start.kopieren(&next);
        benchmark::DoNotOptimize(next.bewegen(4, 2, 6, 1, true));
    }
}
BENCHMARK(BM_CopyAndMove);

// Move generation of one side in the starting position: checkAlles for all 16 pieces.
void BM_CheckAllesAllPieces(benchmark::State& state) {
    SpielFeld start;
    perftStartingPosition(&start);
    bool cells[MAX_X][MAX_Y];
    bool* rows[MAX_X];
    for (int x = 0; x < MAX_X; ++x) rows[x] = cells[x];
    SpielFigur* own = start.getMeineFiguren()[0];
    for (auto _ : state) {
        for (int id = 0; id < ANZ_FIGUREN; ++id) {
            start.checkAlles(rows, own[id].getPosX(), own[id].getPosY());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_CheckAllesAllPieces);

}  // namespace
