// Complete searches of the computer player at levels 1 to 3, from the starting position and
// from middle-game positions reached by fixed move sequences. Prints per search the units
// of work, the nodes created, the kill events, the processor time (median and spread over
// repeated runs), the peak heap held by the search, and the chosen move; then the total
// node count, so any change to the rules or the search shows in one number.
//   search_bench [runs=7]
#include <malloc.h>
#include <time.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "SpielFeld.h"
#include "kicontroller.h"
#include "perft.h"
#include "counted_heap.h"
#include "../ai/search_positions.h"

namespace {

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct SearchResult {
    long units = 0;  // stack entries taken off: expansions and killed entries
    long nodes = 0;  // nodes created, the root included
    long kills = 0;
    int move[5] = {};
    double cpu = 0;
    size_t peak = 0;  // most heap bytes the search held at one time
};

// One search as the game runs it, but one unit per call so the units can be counted.
SearchResult search(SpielFeld* board, int level) {
    SearchResult r;
    const size_t baseline = countedHeap::liveBytes;
    countedHeap::peakBytes = baseline;
    const double c0 = cpuSeconds();
    KiController* ki = new KiController(board, level);
    // The controller seeds the tie-breaks with the time; a fixed seed makes runs repeat.
    srand(4242);
    ki->think(1.0f);  // a budget of exactly one unit is not spent yet
    while (ki->hasjobs) {
        ki->think(1.0f);
        ++r.units;
    }
    r.nodes = ki->totalnodes + 1;
    r.kills = ki->deletednodes;
    std::copy(ki->returnvalue, ki->returnvalue + 5, r.move);
    delete ki;
    r.cpu = cpuSeconds() - c0;
    r.peak = countedHeap::peakBytes - baseline;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // The controller prints a statistics line when it is destroyed; keep those out of the
    // table by sending the process's standard output to /dev/null and the table elsewhere.
    std::fflush(stdout);
    FILE* out = fdopen(dup(1), "w");
    const int devnull = open("/dev/null", O_WRONLY);
    if (!out || devnull < 0 || dup2(devnull, 1) < 0) return 1;
    close(devnull);

    std::fprintf(out, "search_bench: %d runs per search; CPU ms as median [min - max]\n", runs);
    std::fprintf(out, "%-10s %5s %9s %9s %8s %26s %10s  %s\n", "position", "level", "units",
                 "nodes", "kills", "CPU ms", "peak MiB", "move (value)");

    // The starting position and the middle games of the search's tests.
    std::vector<aitest::Line> positions = {{"opening", {}}};
    for (const aitest::Line& line : aitest::middleGames()) positions.push_back(line);

    long long totalNodes = 0;
    for (const aitest::Line& pos : positions) {
        SpielFeld* board = aitest::play(pos);
        if (!board) {
            std::fprintf(stderr, "%s: the move sequence is no longer legal\n", pos.name);
            return 1;
        }
        for (int level = 1; level <= 3; ++level) {
            std::vector<double> cpu;
            SearchResult r;
            for (int i = 0; i < runs; ++i) {
                const SearchResult one = search(board, level);
                // Ties are broken by the seeded generator, so every run must agree.
                if (i > 0 && (one.nodes != r.nodes || one.units != r.units ||
                              !std::equal(one.move, one.move + 5, r.move))) {
                    std::fprintf(stderr, "%s level %d: runs differ\n", pos.name, level);
                    return 1;
                }
                r = one;
                cpu.push_back(one.cpu * 1e3);
            }
            std::sort(cpu.begin(), cpu.end());
            char cpuText[64];
            std::snprintf(cpuText, sizeof cpuText, "%.2f [%.2f - %.2f]", cpu[cpu.size() / 2],
                          cpu.front(), cpu.back());
            std::fprintf(out, "%-10s %5d %9ld %9ld %8ld %26s %10.2f  %d,%d-%d,%d (%d)\n", pos.name,
                         level, r.units, r.nodes, r.kills, cpuText, r.peak / (1024.0 * 1024.0),
                         r.move[0], r.move[1], r.move[2], r.move[3], r.move[4]);
            totalNodes += r.nodes;
        }
        delete board;
    }

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(out, "total nodes %lld\n", totalNodes);
    std::fprintf(out, "process peak resident set %.1f MB\n", usage.ru_maxrss / 1024.0);
    std::fclose(out);
    return 0;
}
