// Prints perft counts from the starting position and the speed of counting them: median
// and spread of nodes (moves played) per second over repeated runs, both per second of
// processor time (steady on a busy machine) and per second of wall time.
//   perft_bench [depth=4] [runs=7]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SpielFeld.h"
#include "perft.h"

int main(int argc, char** argv) {
    const int maxDepth = argc > 1 ? std::atoi(argv[1]) : 4;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    SpielFeld start;
    perftStartingPosition(&start);

    for (int depth = 1; depth <= maxDepth; ++depth) {
        std::vector<double> cpuRates, wallRates;
        PerftCounts counts;
        for (int r = 0; r < runs; ++r) {
            const std::clock_t c0 = std::clock();
            const auto t0 = std::chrono::steady_clock::now();
            counts = perftCount(&start, depth);
            const auto t1 = std::chrono::steady_clock::now();
            const std::clock_t c1 = std::clock();
            const double cpu = std::max(1e-6, double(c1 - c0) / CLOCKS_PER_SEC);
            const double wall = std::chrono::duration<double>(t1 - t0).count();
            cpuRates.push_back(counts.moves / cpu);
            wallRates.push_back(counts.moves / wall);
        }
        std::sort(cpuRates.begin(), cpuRates.end());
        std::sort(wallRates.begin(), wallRates.end());
        std::printf("perft(%d) = %llu  (moves played %llu, king captures %llu)\n", depth,
                    static_cast<unsigned long long>(counts.leaves),
                    static_cast<unsigned long long>(counts.moves),
                    static_cast<unsigned long long>(counts.kingCaptures));
        std::printf("  nodes/s per CPU second:  median %.0f  min %.0f  max %.0f  (%d runs)\n",
                    cpuRates[cpuRates.size() / 2], cpuRates.front(), cpuRates.back(), runs);
        std::printf("  nodes/s per wall second: median %.0f  min %.0f  max %.0f\n",
                    wallRates[wallRates.size() / 2], wallRates.front(), wallRates.back());
    }
    return 0;
}
