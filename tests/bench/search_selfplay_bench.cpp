// Games of the computer player against itself, without a window, to find the positions that
// make its searches large. Each game opens with a few moves drawn at random. Every search is run to
// its end as the game runs it; for each one the driver records the most heap the search held at one
// time and the resident set of the process, and at the end it prints the distribution of those
// peaks, the largest searches with the move sequence that leads to each (ready to join the search
// bench's positions), and a checksum of every move and value chosen, so two builds can be shown to
// play the same games.
//   search_selfplay_bench [games=50] [level=3] [plies=120] [first game=0]
#include <time.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "SpielFeld.h"
#include "kicontroller.h"
#include "DumbNode.h"
#include "counted_heap.h"
#include "../ai/search_positions.h"

namespace {

double residentMiB() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Search {
    int game = 0, ply = 0;
    long units = 0, nodes = 0, kills = 0;
    double heapMiB = 0;      // most heap the search held at one time
    double residentMiB = 0;  // most resident set of the process seen during the search
    double cpu = 0;
    int move[5] = {};
};

// The seed of the tie-breaks of one search: games differ from each other, and a game is the
// same in every run and every build.
unsigned seedOf(int game, int ply) {
    return 7919u * unsigned(game) + unsigned(ply) + 1u;
}

Search runSearch(SpielFeld* board, int level, int game, int ply) {
    Search s;
    s.game = game;
    s.ply = ply;
    const size_t baseline = countedHeap::liveBytes;
    countedHeap::peakBytes = baseline;
    const double c0 = cpuSeconds();
    KiController* ki = new KiController(board, level);
    srand(seedOf(game, ply));
    s.residentMiB = residentMiB();
    // One unit per call, so the units can be counted; the game gives more per frame, which
    // changes nothing of the order of the work.
    ki->think(1.0f);  // a budget of exactly one unit is not spent yet
    while (ki->hasjobs) {
        ki->think(1.0f);
        ++s.units;
        if ((s.units & 4095) == 0) s.residentMiB = std::max(s.residentMiB, residentMiB());
    }
    s.residentMiB = std::max(s.residentMiB, residentMiB());
    s.nodes = ki->totalnodes + 1;
    s.kills = ki->deletednodes;
    std::copy(ki->returnvalue, ki->returnvalue + 5, s.move);
    delete ki;
    s.cpu = cpuSeconds() - c0;
    s.heapMiB = (countedHeap::peakBytes - baseline) / (1024.0 * 1024.0);
    return s;
}

// The computer's ties are rare and its games alike, so each game opens with a few moves
// drawn at random (its own generator, seeded by the game's number) and is played by the
// computer from there on.
const int RANDOM_PLIES = 4;

aitest::Move randomMove(SpielFeld* board, std::mt19937& draw) {
    const std::vector<aitest::Move> moves = aitest::markedMoves(board);
    return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(draw)];
}

// The side to move has no move at all: a search would never finish.
bool cannotMove(SpielFeld* board) {
    return aitest::markedMoves(board).empty();
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * (v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int level = argc > 2 ? std::min(3, std::max(1, std::atoi(argv[2]))) : 3;
    const int plies = argc > 3 ? std::max(1, std::atoi(argv[3])) : 120;
    const int first = argc > 4 ? std::max(0, std::atoi(argv[4])) : 0;

    // The controller prints a statistics line when it is destroyed; keep those out of the
    // figures by sending the process's standard output to /dev/null and the figures elsewhere.
    std::fflush(stdout);
    FILE* out = fdopen(dup(1), "w");
    const int devnull = open("/dev/null", O_WRONLY);
    if (!out || devnull < 0 || dup2(devnull, 1) < 0) return 1;
    close(devnull);
    setvbuf(out, nullptr, _IOLBF, 0);

    std::fprintf(out, "search_selfplay_bench: %d games at level %d, at most %d plies each\n", games,
                 level, plies);
    std::vector<Search> all;
    std::vector<std::vector<aitest::Move>> lines;
    unsigned long long checksum = 1469598103934665603ull;
    for (int g = first; g < first + games; ++g) {
        SpielFeld* board = aitest::opening();
        std::mt19937 draw(unsigned(g) + 1u);
        std::vector<aitest::Move> line;
        int result = 0;
        double gameHeap = 0, gameResident = 0;
        for (int ply = 0; ply < plies; ++ply) {
            if (cannotMove(board)) {
                result = 2;
                break;
            }
            if (ply < RANDOM_PLIES) {
                const aitest::Move m = randomMove(board, draw);
                line.push_back(m);
                const int turn = board->bewegen(m.vonX, m.vonY, m.nachX, m.nachY, true);
                if (turn < 0) {
                    result = turn;
                    break;
                }
                continue;
            }
            const Search s = runSearch(board, level, g, ply);
            all.push_back(s);
            gameHeap = std::max(gameHeap, s.heapMiB);
            gameResident = std::max(gameResident, s.residentMiB);
            for (int v : s.move) checksum = (checksum ^ unsigned(v)) * 1099511628211ull;
            line.push_back({s.move[0], s.move[1], s.move[2], s.move[3]});
            const int turn = board->bewegen(s.move[0], s.move[1], s.move[2], s.move[3], true);
            if (turn < 0) {
                result = turn;
                break;
            }
        }
        lines.push_back(line);
        std::fprintf(out,
                     "game %3d: %3zu plies, %s; largest search %.1f MiB heap, %.1f MiB resident\n",
                     g, line.size(),
                     result == -1   ? "White's king taken"
                     : result == -2 ? "Black's king taken"
                     : result == 2  ? "a side cannot move"
                                    : "ply limit",
                     gameHeap, gameResident);
        delete board;
    }

    std::vector<double> heap, cpu;
    long long nodes = 0, kills = 0;
    for (const Search& s : all) {
        heap.push_back(s.heapMiB);
        cpu.push_back(s.cpu);
        nodes += s.nodes;
        kills += s.kills;
    }
    std::fprintf(out,
                 "%zu searches; heap MiB per search: median %.2f, 90%% %.2f, 99%% %.2f, "
                 "max %.2f\n",
                 all.size(), quantile(heap, 0.5), quantile(heap, 0.9), quantile(heap, 0.99),
                 quantile(heap, 1));
    std::fprintf(out, "CPU s per search: median %.3f, max %.3f\n", quantile(cpu, 0.5),
                 quantile(cpu, 1));
    std::sort(all.begin(), all.end(),
              [](const Search& a, const Search& b) { return a.heapMiB > b.heapMiB; });
    std::fprintf(out, "largest searches:\n");
    for (size_t i = 0; i < std::min<size_t>(5, all.size()); ++i) {
        const Search& s = all[i];
        std::fprintf(out,
                     "  game %d ply %d: %.1f MiB heap, %.1f MiB resident, %ld units, %ld nodes, "
                     "%ld kills, %.2f s, move %d,%d-%d,%d (%d)\n    moves:",
                     s.game, s.ply, s.heapMiB, s.residentMiB, s.units, s.nodes, s.kills, s.cpu,
                     s.move[0], s.move[1], s.move[2], s.move[3], s.move[4]);
        const std::vector<aitest::Move>& line = lines[size_t(s.game - first)];
        for (int p = 0; p < s.ply; ++p)
            std::fprintf(out, " {%d, %d, %d, %d},", line[size_t(p)].vonX, line[size_t(p)].vonY,
                         line[size_t(p)].nachX, line[size_t(p)].nachY);
        std::fprintf(out, "\n");
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(out, "total nodes %lld, kills %lld, moves and values checksum %016llx\n", nodes,
                 kills, checksum);
    std::fprintf(out, "process peak resident set %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::fclose(out);
    return 0;
}
